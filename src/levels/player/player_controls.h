#pragma once
// The on-foot control set: the movement stick (touch: a floating stick on the lower left of the
// screen; WASD, the arrows and the gamepad's left stick write the same axes), and looking by dragging
// on the right half, with the mouse while the right button is held, Q/E or the gamepad's right stick.
// A level switches it like its other control sets; while it is off the figure gets no input.
#include <string>

#include "levels/player/player_character.h"
#include "levels/player/pointer_look.h"
#include "platform/input.h"

class PlayerControls : public engine::Behaviour {
  public:
    engine::Ref<PlayerCharacter> player;
    /// The on-screen stick (an object with a floating TouchJoystick over the lower left of the screen).
    engine::Ref<engine::SceneObject> moveJoystick;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string lookXAxis = "LookX";
    std::string lookYAxis = "LookY";
    /// Degrees per second at a full look stick (and for Q/E).
    float lookSpeed = 120;
    /// Degrees per canvas pixel of a drag on the right half, and of the mouse while aiming.
    float dragSensitivity = 0.25f;

    void onFrame() override;
    void onDisable() override;
    static void describe(engine::Describe<PlayerControls>& d);

  private:
    PointerLook pointerLook;
};
