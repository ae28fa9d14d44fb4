/*
 * Polls the bound keys on every physics step and raises KeyPressed with the list of those held, as
 * PressedKeyCode values. onCreate gathers the bindings into keyCodes, whose positions double as
 * those values. A separate key starts the music.
 */
#include "levels/vehicles/helicopter/control_panel.h"

#include <array>

#include "platform/describe.h"
#include "platform/input.h"

std::span<const engine::EnumEntry> enumEntries(PressedKeyCode*) {
    static constexpr std::array<engine::EnumEntry, 8> entries{{{"SpeedUpPressed", 0},
                                                               {"SpeedDownPressed", 1},
                                                               {"ForwardPressed", 2},
                                                               {"BackPressed", 3},
                                                               {"LeftPressed", 4},
                                                               {"RightPressed", 5},
                                                               {"TurnLeftPressed", 6},
                                                               {"TurnRightPressed", 7}}};
    return entries;
}

void ControlPanel::onCreate() {
    // The order must match PressedKeyCode, because onPhysicsStep casts the index: Forward stands
    // third, so index 2 reports ForwardPressed. The keys are copied here, so a binding changed
    // later does not reach the polling.
    keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
}

void ControlPanel::onPhysicsStep() {
    std::vector<PressedKeyCode> pressed;
    for (std::size_t i = 0; i < keyCodes.size(); ++i)
        if (input::keyHeld(world(), keyCodes[i])) pressed.push_back(static_cast<PressedKeyCode>(i));
    // Raised even with an empty list, so subscribers also learn that no key is held.
    if (KeyPressed.hasSubscribers()) KeyPressed.raise(pressed);
    engine::AudioSource* music = MusicSound.get();
    // Once the volume is 1 the key does nothing, which keeps a held key from restarting the music
    // on every step.
    if (music && input::keyHeld(world(), MusicOffOn) && music->volume != 1.0f) {
        music->setVolume(1);
        music->play();
    }
}

void ControlPanel::describe(engine::Describe<ControlPanel>& d) {
    d.field("MusicSound", &ControlPanel::MusicSound)
        .field("SpeedUp", &ControlPanel::SpeedUp)
        .field("SpeedDown", &ControlPanel::SpeedDown)
        .field("Forward", &ControlPanel::Forward)
        .field("Back", &ControlPanel::Back)
        .field("Left", &ControlPanel::Left)
        .field("Right", &ControlPanel::Right)
        .field("TurnLeft", &ControlPanel::TurnLeft)
        .field("TurnRight", &ControlPanel::TurnRight)
        .field("MusicOffOn", &ControlPanel::MusicOffOn)
        .field("keyCodes", &ControlPanel::keyCodes)
        .field("KeyPressed", &ControlPanel::KeyPressed);
}
