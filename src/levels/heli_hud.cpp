/*
 * Drives the helicopter HUD and turns two kinds of scene object toward a target. The HUD publishes
 * itself in a static reference on creation and opens its info panel on the first frame; showing
 * and hiding the panel go through one method, so the panel and the flight widgets swap together.
 * The camera rig eases position and heading in the physics step, while the look-at behaviour only
 * rotates, after the frame. Both leave their transform alone when no target is set.
 */
#include "levels/heli_hud.h"

#include <algorithm>
#include <cmath>
#include "platform/describe.h"

namespace {

void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.get()) p->setActive(on);
}

}  // namespace

engine::Ref<UIGameController> UIGameController::runtime;

void UIGameController::onCreate() {
    runtime = engine::Ref<UIGameController>(this);
}

void UIGameController::onFirstFrame() {
    ShowInfoPanel(true);
}

// The panel and the flight widgets exclude each other: true shows the panel and hides the force
// read-out and both buttons, false reverses all four. Empty references are skipped.
void UIGameController::ShowInfoPanel(bool isShow) {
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

void FollowTargetCamera::onPhysicsStep() {
    engine::SceneObject* target = Target.get();
    if (!target) return;
    const float dt = time().physicsDelta();
    const engine::Transform& aim = target->transform();
    engine::Vec3 heading = aim.forward();
    // Dropping the height part keeps the rig level while the target pitches. A target facing
    // straight up or down leaves a zero vector, which cannot be normalised, so +Z stands in.
    heading.y = 0;
    heading = glm::length(heading) > 0 ? glm::normalize(heading) : engine::Vec3(0, 0, 1);
    engine::Transform& t = transform();
    // Share of the remaining gap closed in this step: a force of 5 with a 0.02 s step gives 0.1.
    // The clamp prevents overshoot once the product passes 1.
    const float tp = std::clamp(PositionFolowForce * dt, 0.0f, 1.0f);
    t.setPosition(t.position() + (aim.position() - t.position()) * tp);
    const float tr = std::clamp(RotationFolowForce * dt, 0.0f, 1.0f);
    t.setRotation(glm::slerp(t.rotation(), engine::math::lookRotation(heading), tr));
}

void FollowTargetCamera::describe(engine::Describe<FollowTargetCamera>& d) {
    d.field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

void LookAtTargetController::onAfterFrame() {
    engine::SceneObject* target = Target.get();
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vec3 toward = target->transform().position() - t.position();
    // At zero distance there is no direction to look along, so the rotation stays as it was.
    if (glm::length(toward) == 0) return;
    const engine::Quat look = engine::math::lookRotation(glm::normalize(toward));
    if (!smooth) {
        t.setRotation(look);
        return;
    }
    t.setRotation(glm::slerp(t.rotation(), look, std::clamp(time().delta() * damping, 0.0f, 1.0f)));
}

void LookAtTargetController::describe(engine::Describe<LookAtTargetController>& d) {
    d.field("Target", &LookAtTargetController::Target)
        .field("smooth", &LookAtTargetController::smooth)
        .field("damping", &LookAtTargetController::damping);
}
