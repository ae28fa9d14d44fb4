/*
 * Feeds one figure from keys, sticks and pointer each frame while the control set is enabled.
 * Movement is handed over as a push that the figure keeps until the next one. Looking adds up
 * rates from sticks and keys and distances from the pointer.
 */
#include "levels/player_controls.h"

#include <algorithm>
#include "platform/describe.h"

engine::Vec2 PlayerControls::keyTurn(const input::InputModule& in) const {
    // The gamepad's shoulder and face buttons also hold Q and E; those presses are not turns.
    using input::PadButton;
    // While one of these buttons is down, the matching key does not turn the view, even if it is
    // held on the keyboard too.
    const bool padQ = in.padButton(PadButton::West) || in.padButton(PadButton::LeftShoulder);
    const bool padE = in.padButton(PadButton::North) || in.padButton(PadButton::RightShoulder);
    float x = 0;
    if (in.keyHeld('q') && !padQ) x -= 1;
    if (in.keyHeld('e') && !padE) x += 1;
    return {x, 0};
}

void PlayerControls::onFrame() {
    PlayerCharacter* figure = player.get();
    input::InputModule* in = input::inputOf(world());
    if (!figure || !in) return;
    // Halving a full push gives 0.5, under the figure's walking threshold of 0.6.
    engine::Vec2 push(in->axis(horizontalAxis), in->axis(verticalAxis));
    // Shift walks where the keys would run.
    if (in->keyHeld(input::kKeyLeftShift)) push *= 0.5f;
    figure->setMove(push);

    const float dt = time().delta();
    // Read before the `dt` check, so pointer movement during a stopped clock is used up rather
    // than arriving as one jump afterwards.
    const engine::Vec2 pixels = pointerLook.read(world(), *in);
    if (dt <= 0) return;
    const engine::Vec2 stick = engine::Vec2(in->axis(lookXAxis), in->axis(lookYAxis)) + keyTurn(*in);
    // Dragging up looks up; pushing the stick up looks up.
    figure->look(stick.x * lookSpeed * dt + pixels.x * dragSensitivity,
                 -stick.y * lookSpeed * dt - pixels.y * dragSensitivity);
}

void PlayerControls::onDisable() {
    pointerLook.reset();
    // The figure holds its last push, so without this zero it would walk on after the controls go
    // off.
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
