#pragma once
// The helicopter's key panel: it samples eight held keys every physics step.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine_fwd.h"

enum class PressedKeyCode : std::int32_t {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};
std::span<const engine::EnumEntry> enumEntries(PressedKeyCode*);

/// Reads the held keys (keyboard, or on-screen buttons mapped to the same key codes) once in every
/// physics step and hands them to its `KeyPressed` subscribers.
class ControlPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> MusicSound;
    engine::Callback<std::span<const PressedKeyCode>> KeyPressed;

    void onCreate() override;
    void onPhysicsStep() override;
    static void describe(engine::Describe<ControlPanel>& d);

  private:
    int SpeedUp = 32;
    int SpeedDown = 'c';
    int Forward = 'w';
    int Back = 's';
    int Left = 'a';
    int Right = 'd';
    int TurnLeft = 'q';
    int TurnRight = 'e';
    int MusicOffOn = 'm';
    std::vector<int> keyCodes;
};
