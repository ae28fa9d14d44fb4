#include "flow/key_navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

namespace {

using input::PadButton;

// A button a player could press now: live, interactable, and the one a tap at its centre reaches.
bool reachable(engine::Button& button) {
    if (!button.isLive() || !button.interactable || !engine::isShown(button.object(), &button)) return false;
    engine::World& world = button.world();
    const engine::Vec2 screen = engine::screenSizeOf(world);
    return engine::hitTest(world, engine::screenRect(button.object(), screen).center(), screen) == &button;
}

bool anyReachable(const std::vector<engine::Ref<engine::Button>>& buttons) {
    return std::any_of(buttons.begin(), buttons.end(), [](const engine::Ref<engine::Button>& b) {
        engine::Button* button = b.get();
        return button && reachable(*button);
    });
}

bool dpadStep(const input::InputModule& in, int& step) {
    if (in.padButtonDown(PadButton::DPadDown) || in.padButtonDown(PadButton::DPadRight)) step = 1;
    if (in.padButtonDown(PadButton::DPadUp) || in.padButtonDown(PadButton::DPadLeft)) step = -1;
    return step != 0;
}

}  // namespace

void KeyNavigation::onFrame() {
    input::InputModule* in = input::inputOf(world());
    if (!in) return;
    playThisFrame_.reset();
    // The pad's Start holds Escape; where a panel has a main button (the briefing's OK, Start Mission)
    // it presses that instead.
    if (in->padButtonDown(PadButton::Start) && clickFirst(confirmButtons)) return;
    const bool back = in->keyDown(input::kKeyEscape) || (in->padButtonDown(PadButton::East) && !playing());
    if (back && clickFirst(backButtons)) return;
    if (in->keyDown(input::keyOf('p')) && clickFirst(pauseButtons)) return;
    int step = 0;
    const bool dpad = dpadStep(*in, step);
    if (step == 0) step = focusStep(*in);
    // Space and the pad's A (which holds Space) are a vehicle's keys in play.
    const bool press = in->keyDown(input::kKeyReturn) || (in->keyDown(input::kKeySpace) && !playing()) ||
                       (padFocus_ && in->padButtonDown(PadButton::South) && playing());
    if (step == 0 && !press) return;
    const bool play = playing();
    // The focus is looked for only when a key asks for it: the buttons in reach change with the panels.
    const std::vector<engine::Button*> buttons = focusable();
    engine::Button* current = focused_.get();
    const bool inReach = current && std::find(buttons.begin(), buttons.end(), current) != buttons.end();
    if (step == 0 && !inReach && clickFirst(confirmButtons)) return;
    if (buttons.empty()) return;
    padFocus_ = play && (dpad || (padFocus_ && step == 0));
    if (!inReach) {
        // The first key shows where the focus is before anything moves or is pressed.
        moveFocus(buttons, 0);
        return;
    }
    if (step != 0) {
        moveFocus(buttons, step);
        return;
    }
    engine::Button* pressed = focused_.get();
    // In play the focus goes with the press, so the keys go back to driving.
    if (play) {
        clearFocus();
        padFocus_ = false;
    }
    pressed->click();
}

bool KeyNavigation::playing() {
    if (!playThisFrame_) playThisFrame_ = anyReachable(playButtons);
    return *playThisFrame_;
}

int KeyNavigation::focusStep(const input::InputModule& in) {
    if (in.keyDown(input::kKeyTab))
        return in.keyHeld(input::kKeyLeftShift) || in.keyHeld(input::kKeyRightShift) ? -1 : 1;
    // The pad's stick steps once per push, not once per frame; it is followed in play too, so a push
    // held from driving does not step when a panel opens.
    const float stick = in.axis("Horizontal") - in.axis("Vertical");
    bool pushed = false;
    if (std::abs(stick) > 0.6f) {
        pushed = !stickHeld_;
        stickHeld_ = true;
    } else if (std::abs(stick) < 0.3f) {
        stickHeld_ = false;
    }
    const bool forward = in.keyDown(input::kKeyDownArrow) || in.keyDown(input::kKeyRightArrow);
    const bool backward = in.keyDown(input::kKeyUpArrow) || in.keyDown(input::kKeyLeftArrow);
    if ((!forward && !backward && !pushed) || playing()) return 0;
    if (forward) return 1;
    if (backward) return -1;
    return stick > 0 ? 1 : -1;
}

std::vector<engine::Button*> KeyNavigation::focusable() const {
    engine::World& w = world();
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
    clearFocus();
    focused_ = buttons[index];
    buttons[index]->focused = true;
}

void KeyNavigation::clearFocus() {
    if (engine::Button* old = focused_.get()) old->focused = false;
    focused_ = nullptr;
}

bool KeyNavigation::clickFirst(const std::vector<engine::Ref<engine::Button>>& buttons) {
    for (const engine::Ref<engine::Button>& b : buttons)
        if (engine::Button* button = b.get(); button && reachable(*button)) return button->click();
    return false;
}

void KeyNavigation::describe(engine::Describe<KeyNavigation>& d) {
    d.field("backButtons", &KeyNavigation::backButtons)
        .field("pauseButtons", &KeyNavigation::pauseButtons)
        .field("confirmButtons", &KeyNavigation::confirmButtons)
        .field("playButtons", &KeyNavigation::playButtons);
}

void registerKeyNavigationTypes(engine::Registry& registry) {
    registry.add<KeyNavigation>("KeyNavigation");
}
