/*
 * Declares one behaviour per level, along with the helpers that tie a mission button to a script's
 * LateStart. The engine calls the first-frame and per-frame overrides, while LateStart is reached
 * through the button's listener or as a handler named in describe. The object references are
 * listed in describe under their member names, so renaming one means changing that list as well.
 * Scripts with a timed intro keep its routine private and start it themselves.
 */
#pragma once
// The level scripts: each level root prepares its control sets, cameras and intro, and starts the
// 120-second countdown at the first press of the mission button.
#include "platform/engine.h"

namespace levels {

/// Adds `lateStart` as a run-time click listener of `button`; it reaches the script only while the
/// script exists.
template <class Script>
void listenForMission(const engine::Ref<engine::Button>& button, Script& script) {
    // A level without a button gets no listener, so LateStart must then be reached by the handler
    // registered in describe.
    engine::Button* b = button.get();
    if (!b) return;
    // The listener may outlive the script, so it captures a reference that is resolved at each
    // press instead of a plain pointer. LateStart has to be public, because the call comes from
    // outside the class.
    engine::Ref<Script> self(&script);
    b->addListener([self] {
        if (Script* s = self.get()) s->LateStart();
    });
}

/// Removes the run-time listeners of the mission button (the scene's bindings stay).
void stopListening(const engine::Ref<engine::Button>& button);
/// Starts the level's countdown of 120 s on the live GameManager.
void startCountdown();

}  // namespace levels

// Level 1 starts with the car available and teaches its inputs through five hint objects, each
// hidden once its input is used.
class Level1 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;
    engine::Ref<engine::SceneObject> gas_tut;
    engine::Ref<engine::SceneObject> Rev_tut;
    engine::Ref<engine::SceneObject> brak_tut;
    engine::Ref<engine::SceneObject> left_tut;
    engine::Ref<engine::SceneObject> rigt_tut;

    void onFirstFrame() override;
    void onFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level1>& d);

private:
    // Called every frame; it samples the axes named by the live CarControls and stores them in the
    // fields below before testing the hints.
    void hideUsedHints();
    // Signed value of the shared gas and brake axis; negative means braking.
    float gasInput = 0;
    // Braking share of that axis, clamped to 0 to 1, so it stays 0 while accelerating.
    float brakeInput = 0;
    float handbrakeInput = 0;
    // Negative steers left and positive right, as the hint tests assume.
    float steerInput = 0;
};

namespace Level_2 {

// Plays an intro after the press and gives the player the car six seconds later, removing the
// police object at the same moment.
class Level2 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> AnimationCamera;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControl;
    engine::Ref<engine::SceneObject> Police;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;
    engine::Ref<engine::SceneObject> StartAnimation;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level2>& d);

private:
    // Must be started through startRoutine, since it suspends for the length of the intro before
    // switching the cameras.
    engine::Routine ControlAnimation();
};

}  // namespace Level_2

namespace Level_3 {

// Follows the same press, intro and hand-over sequence as level 2, but without a police object,
// and it switches on its own animation camera at the start.
class Level3 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> AnmationCamera;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;
    engine::Ref<engine::SceneObject> StartAnimation;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level3>& d);

private:
    // Runs the hand-over six seconds after LateStart starts it.
    engine::Routine CompleteAnimation();
};

}  // namespace Level_3

namespace Level_4 {

// Here the intro runs from the first frame, so the hand-over and the button press are independent
// events.
class Level4 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> StatingAnimation;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level4>& d);

private:
    // Started in onFirstFrame, not in LateStart; waits ten seconds.
    engine::Routine CompleteAnimation();
};

}  // namespace Level_4

namespace Level_5 {

// A ship level without an intro: the press enables the ship at once.
class Level5 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level5>& d);
};

}  // namespace Level_5

namespace Level_6 {

// Has the same fields and sequence as Level5, but is a separate type with its own description.
class Level6 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level6>& d);
};

}  // namespace Level_6

namespace Level_7 {

// A helicopter level whose joystick object stays hidden until the up/down axis is first used.
class Level7 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::SceneObject> HelijOystick;
    engine::Ref<engine::Button> missionbtn;

    void onFirstFrame() override;
    void onFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level7>& d);
};

}  // namespace Level_7

namespace Level_8 {

// A car level in which the press, not the first frame, enables the car, in contrast to Level1.
class Level8 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    void onFirstFrame() override;
    void LateStart();
    static void describe(engine::Describe<Level8>& d);
};

}  // namespace Level_8

// The only script here without LateStart or a button reference, so listenForMission cannot be used
// with it as it stands.
class Level9 : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PlaneControls;

    void onFirstFrame() override;
    static void describe(engine::Describe<Level9>& d);
};
