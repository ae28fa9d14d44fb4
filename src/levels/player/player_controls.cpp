/*
 * Reads the input axes and the pointer each frame and passes them to the figure, as a push through
 * setMove() and as degrees through look().
 */
#include "levels/player/player_controls.h"

#include <algorithm>
#include "platform/describe.h"

void PlayerControls::onFrame() {
    PlayerCharacter* figure = player.get();
    input::InputModule* in = input::inputOf(world());
    if (!figure || !in) return;
    engine::Vec2 push(in->axis(horizontalAxis), in->axis(verticalAxis));
    // Shift walks where the keys would run.
    if (in->keyHeld(input::kKeyLeftShift)) push *= 0.5f;
    figure->setMove(push);

    // Only the stick is scaled by dt, being a rate: at 120 degrees a second, a full stick turns
    // 2.4 degrees in 0.02 s. A drag is already a distance, so 40 pixels give 10 degrees at any
    // frame time.
    const float dt = time().delta();
    // Read before the dt check, so movement made while time stands still is used up and does not
    // arrive later as a jump.
    const engine::Vec2 pixels = pointerLook.read(world(), *in);
    if (dt <= 0) return;
    // Q/E reach the turn through the look axis, once.
    const engine::Vec2 stick(lookTurnInput(*in, lookXAxis), in->axis(lookYAxis));
    // Dragging up looks up; pushing the stick up looks up.
    figure->look(stick.x * lookSpeed * dt + pixels.x * dragSensitivity,
                 -stick.y * lookSpeed * dt - pixels.y * dragSensitivity);
}

void PlayerControls::onDisable() {
    pointerLook.reset();
    // The figure keeps its last push, so without this it would walk on.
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
