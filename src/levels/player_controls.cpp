#include "levels/player_controls.h"

#include <algorithm>
#include <optional>
#include "platform/describe.h"

engine::Vec2 PlayerControls::keyTurn(const input::InputModule& in) const {
    // The gamepad's shoulder and face buttons also hold Q and E; those presses are not turns.
    using input::PadButton;
    const bool padQ = in.padButton(PadButton::West) || in.padButton(PadButton::LeftShoulder);
    const bool padE = in.padButton(PadButton::North) || in.padButton(PadButton::RightShoulder);
    float x = 0;
    if (in.keyHeld('q') && !padQ) x -= 1;
    if (in.keyHeld('e') && !padE) x += 1;
    return {x, 0};
}

engine::Vec2 PlayerControls::dragLook(const input::InputModule& in) {
    const engine::Vec2 screen = engine::screenSizeOf(world());
    std::map<int, engine::Vec2> now;
    engine::Vec2 delta{0, 0};
    for (const auto& p : in.pointers()) {
        if (auto it = drags.find(p.id); it != drags.end()) {
            delta += p.position - it->second;
            now[p.id] = p.position;
        } else if (p.position.x > screen.x * 0.5f && !engine::hitTest(world(), p.position, screen)) {
            now[p.id] = p.position;  // a new drag on the right half, not on a button
        }
    }
    drags = std::move(now);
    return delta;
}

engine::Vec2 PlayerControls::mouseLook(const input::InputModule& in) {
    if (!in.keyHeld(input::kKeyMouseRight)) {
        lastCursor.reset();
        return {0, 0};
    }
    const engine::Vec2 delta = lastCursor ? in.cursor() - *lastCursor : engine::Vec2(0, 0);
    lastCursor = in.cursor();
    return delta;
}

void PlayerControls::onFrame() {
    PlayerCharacter* figure = player.get();
    input::InputModule* in = input::inputOf(world());
    if (!figure || !in) return;
    engine::Vec2 push(in->axis(horizontalAxis), in->axis(verticalAxis));
    // Shift walks where the keys would run.
    if (in->keyHeld(input::kKeyLeftShift)) push *= 0.5f;
    figure->setMove(push);

    const float dt = time().delta();
    const engine::Vec2 pixels = dragLook(*in) + mouseLook(*in);
    if (dt <= 0) return;
    const engine::Vec2 stick = engine::Vec2(in->axis(lookXAxis), in->axis(lookYAxis)) + keyTurn(*in);
    // Dragging up looks up; pushing the stick up looks up.
    figure->look(stick.x * lookSpeed * dt + pixels.x * dragSensitivity,
                 -stick.y * lookSpeed * dt - pixels.y * dragSensitivity);
}

void PlayerControls::onDisable() {
    drags.clear();
    lastCursor.reset();
    if (PlayerCharacter* figure = player.get()) figure->setMove({0, 0});
}

void PlayerControls::describe(engine::Describe<PlayerControls>& d) {
    d.field("player", &PlayerControls::player)
        .field("moveJoystick", &PlayerControls::moveJoystick)
        .field("horizontalAxis", &PlayerControls::horizontalAxis)
        .field("verticalAxis", &PlayerControls::verticalAxis)
        .field("lookXAxis", &PlayerControls::lookXAxis)
        .field("lookYAxis", &PlayerControls::lookYAxis)
        .field("lookSpeed", &PlayerControls::lookSpeed)
        .field("dragSensitivity", &PlayerControls::dragSensitivity);
}
