#include "flow/key_navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"
#include "platform/input.h"

namespace {

// A button a player could press now: live, interactable, and the one a tap at its centre reaches.
bool reachable(engine::Button& button) {
    if (!button.isLive() || !button.interactable || !engine::isShown(button.object(), &button)) return false;
    engine::World& world = button.world();
    const engine::Vec2 screen = engine::screenSizeOf(world);
    return engine::hitTest(world, engine::screenRect(button.object(), screen).center(), screen) == &button;
}

// On-screen driving controls that a tap reaches: the level is being played, not a panel.
bool drivingControlsReachable(engine::World& world) {
    const engine::Vec2 screen = engine::screenSizeOf(world);
    const auto reachableControl = [&](const engine::Component& c) {
        if (!c.isLive() || !engine::isShown(c.object(), &c)) return false;
        const engine::SceneObject* top =
            engine::tapTargetAt(world, engine::screenRect(c.object(), screen).center(), screen);
        return !top || top == &c.object();
    };
    for (const input::TouchButton* b : world.findObjectsOfType<input::TouchButton>())
        if (reachableControl(*b)) return true;
    // A floating stick answers anywhere on its side of the screen, not only at its centre.
    for (const input::TouchJoystick* j : world.findObjectsOfType<input::TouchJoystick>())
        if (j->floating ? j->isLive() && engine::isShown(j->object(), j) : reachableControl(*j)) return true;
    return false;
}

}  // namespace

void KeyNavigation::onFrame() {
    if (input::keyDown(world(), input::kKeyEscape) && clickFirst(backButtons)) return;
    if (input::keyDown(world(), input::keyOf('p')) && clickFirst(pauseButtons)) return;
    int step = 0;
    if (input::keyDown(world(), input::kKeyDownArrow) || input::keyDown(world(), input::kKeyRightArrow))
        step = 1;
    if (input::keyDown(world(), input::kKeyUpArrow) || input::keyDown(world(), input::kKeyLeftArrow))
        step = -1;
    // The pad's stick steps once per push, not once per frame.
    const float stick = input::axis(world(), "Horizontal") - input::axis(world(), "Vertical");
    bool pushed = false;
    if (std::abs(stick) > 0.6f) {
        pushed = !stickHeld_;
        stickHeld_ = true;
    } else if (std::abs(stick) < 0.3f) {
        stickHeld_ = false;
    }
    if (pushed && step == 0) step = stick > 0 ? 1 : -1;
    const bool press =
        input::keyDown(world(), input::kKeyReturn) || input::keyDown(world(), input::kKeySpace);
    if (step == 0 && !press) return;
    // The focus is looked for only when a key asks for it: the buttons in reach change with the panels.
    const std::vector<engine::Button*> buttons = focusable();
    engine::Button* current = focused_.get();
    const bool inReach = current && std::find(buttons.begin(), buttons.end(), current) != buttons.end();
    if (buttons.empty()) return;
    if (!inReach) {
        // The first key shows where the focus is before anything moves or is pressed.
        moveFocus(buttons, 0);
        return;
    }
    if (step != 0)
        moveFocus(buttons, step);
    else
        focused_->click();
}

std::vector<engine::Button*> KeyNavigation::focusable() const {
    engine::World& w = world();
    if (drivingControlsReachable(w)) return {};
    const engine::Vec2 screen = engine::screenSizeOf(w);
    std::vector<engine::Button*> out;
    for (engine::Button* b : w.findObjectsOfType<engine::Button>())
        if (reachable(*b)) out.push_back(b);
    std::stable_sort(out.begin(), out.end(), [&](engine::Button* a, engine::Button* b) {
        const engine::Vec2 pa = engine::screenRect(a->object(), screen).center();
        const engine::Vec2 pb = engine::screenRect(b->object(), screen).center();
        if (std::abs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

void KeyNavigation::moveFocus(const std::vector<engine::Button*>& buttons, int step) {
    const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    const int n = static_cast<int>(buttons.size());
    const int index = at == buttons.end() ? 0 : (static_cast<int>(at - buttons.begin()) + step + n) % n;
    if (engine::Button* old = focused_.get()) old->focused = false;
    focused_ = buttons[index];
    buttons[index]->focused = true;
}

bool KeyNavigation::clickFirst(const std::vector<engine::Ref<engine::Button>>& buttons) {
    for (const engine::Ref<engine::Button>& b : buttons)
        if (engine::Button* button = b.get(); button && reachable(*button)) return button->click();
    return false;
}

void KeyNavigation::describe(engine::Describe<KeyNavigation>& d) {
    d.field("backButtons", &KeyNavigation::backButtons).field("pauseButtons", &KeyNavigation::pauseButtons);
}

void registerKeyNavigationTypes(engine::Registry& registry) {
    registry.add<KeyNavigation>("KeyNavigation");
}
