/*
 * Switches the HUD between two states: the info panel alone, or the engine read-out with the
 * restart and info buttons. It opens on the info panel, and the handlers move it from one state to
 * the other. Through runtime the flight controller finds the HUD and writes the engine text.
 */
#include "levels/vehicles/helicopter/ui_game_controller.h"

#include "platform/describe.h"

namespace {

// An unset reference is skipped, so a scene may leave out parts of the HUD.
void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.get()) p->setActive(on);
}

}  // namespace

engine::WorldStatic<engine::Ref<UIGameController>> UIGameController::runtime;

void UIGameController::onCreate() {
    runtime = this;
}

void UIGameController::onFirstFrame() {
    ShowInfoPanel(true);
}

void UIGameController::ShowInfoPanel(bool isShow) {
    // Only the label's object is switched; the flight controller goes on writing its text while it
    // is hidden.
    if (engine::TextLabel* view = EngineForceView.get()) view->object().setActive(!isShow);
    setActive(RestartButton, !isShow);
    setActive(InfoButton, !isShow);
    setActive(InfoPanel, isShow);
}

void UIGameController::ShowInfo() {
    ShowInfoPanel(true);
}

void UIGameController::HideInfo() {
    ShowInfoPanel(false);
}

void UIGameController::RestartGame() {
    // The scene is found by name, so renaming it means changing this string too.
    world().loadScene("Main");
}

void UIGameController::describe(engine::Describe<UIGameController>& d) {
    d.field("EngineForceView", &UIGameController::EngineForceView)
        .field("RestartButton", &UIGameController::RestartButton)
        .field("InfoButton", &UIGameController::InfoButton)
        .field("InfoPanel", &UIGameController::InfoPanel)
        .field("runtime", &UIGameController::runtime)
        .handler("ShowInfoPanel", &UIGameController::ShowInfoPanel)
        .handler("ShowInfo", &UIGameController::ShowInfo)
        .handler("HideInfo", &UIGameController::HideInfo)
        .handler("RestartGame", &UIGameController::RestartGame);
}
