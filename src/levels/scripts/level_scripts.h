#pragma once
// The level scripts: each level root prepares its control sets, cameras and intro, and starts the
// 120-second countdown at the first press of the mission button. Levels 1 to 8 share one behaviour
// and state only their table: the first-frame switches, the mission button's step and the intro.
#include "levels/scripts/switches.h"
#include "platform/engine.h"

namespace levels {

/// Adds `LateStart` as a run-time click listener of `button`; it reaches the script only while the
/// script exists.
template <class Script>
void listenForMission(const engine::Ref<engine::Button>& button, Script& script) {
    engine::Button* b = button.get();
    if (!b) return;
    engine::Ref<Script> self(&script);
    b->addListener([self] {
        if (Script* s = self.get()) s->LateStart();
    });
}

/// Removes the run-time listeners of the mission button (the scene's bindings stay).
void stopListening(const engine::Ref<engine::Button>& button);
/// Starts the level's countdown of 120 s on the live GameManager.
void startCountdown();

/// When a level's timed intro routine starts.
enum class IntroStart { None, FirstFrame, LateStart };

/// A level script's facts; each list is applied in order.
template <class Script>
struct ScriptTable {
    /// The control sets, cameras and intro objects switched on the first frame.
    Switches<Script> firstFrame = {};
    /// The level's own step at the first click of the mission button, before the countdown.
    Switches<Script> lateStart = {};
    /// A log line written by that step, if any.
    const char* lateStartLog = nullptr;
    /// The intro routine's registered name, when it starts, its wait in scaled seconds and what it
    /// switches afterwards.
    const char* routine = nullptr;
    IntroStart introStart = IntroStart::None;
    float wait = 0;
    Switches<Script> afterIntro = {};
};

/// The shared script of levels 1 to 8.
template <class Script>
class LevelScript : public engine::Behaviour {
  public:
    void onFirstFrame() override {
        levels::apply(self(), Script::table.firstFrame);
        if (Script::table.introStart == IntroStart::FirstFrame) startIntro();
        listenForMission(self().missionbtn, self());
    }

    void LateStart() {
        stopListening(self().missionbtn);
        if (Script::table.introStart == IntroStart::LateStart) startIntro();
        if (Script::table.lateStartLog) engine::Log::info(Script::table.lateStartLog);
        levels::apply(self(), Script::table.lateStart);
        startCountdown();
    }

    static void describe(engine::Describe<LevelScript>& d) {
        d.handler("LateStart", &LevelScript::LateStart);
        if (Script::table.routine) d.routine(Script::table.routine, &LevelScript::intro);
    }

  private:
    Script& self() { return static_cast<Script&>(*this); }
    void startIntro() { startRoutine(intro(), Script::table.routine); }

    engine::Routine intro() {
        co_await engine::waitSeconds(Script::table.wait);
        levels::apply(self(), Script::table.afterIntro);
    }
};

/// A level script that names the three control sets and the mission button, in that order.
template <class Script>
class ControlSetScript : public LevelScript<Script> {
  public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    static void describe(engine::Describe<ControlSetScript>& d) {
        d.field("CarControlls", &ControlSetScript::CarControlls)
            .field("HeliControlls", &ControlSetScript::HeliControlls)
            .field("ShipControlls", &ControlSetScript::ShipControlls)
            .field("missionbtn", &ControlSetScript::missionbtn)
            .template inherit<LevelScript<Script>>();
    }
};

}  // namespace levels

class Level1 : public levels::ControlSetScript<Level1> {
  public:
    engine::Ref<engine::SceneObject> gas_tut;
    engine::Ref<engine::SceneObject> Rev_tut;
    engine::Ref<engine::SceneObject> brak_tut;
    engine::Ref<engine::SceneObject> left_tut;
    engine::Ref<engine::SceneObject> rigt_tut;

    static const levels::ScriptTable<Level1> table;
    static void describe(engine::Describe<Level1>& d);
    void onFrame() override;

  private:
    void hideUsedHints();
    float gasInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;
    float steerInput = 0;
};

namespace Level_2 {

class Level2 : public levels::LevelScript<Level2> {
  public:
    engine::Ref<engine::SceneObject> AnimationCamera;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControl;
    engine::Ref<engine::SceneObject> Police;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;
    engine::Ref<engine::SceneObject> StartAnimation;

    static const levels::ScriptTable<Level2> table;
    static void describe(engine::Describe<Level2>& d);
};

}  // namespace Level_2

namespace Level_3 {

class Level3 : public levels::LevelScript<Level3> {
  public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> AnmationCamera;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;
    engine::Ref<engine::SceneObject> StartAnimation;

    static const levels::ScriptTable<Level3> table;
    static void describe(engine::Describe<Level3>& d);
};

}  // namespace Level_3

namespace Level_4 {

class Level4 : public levels::LevelScript<Level4> {
  public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> StatingAnimation;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::Button> missionbtn;

    static const levels::ScriptTable<Level4> table;
    static void describe(engine::Describe<Level4>& d);
};

}  // namespace Level_4

namespace Level_5 {

class Level5 : public levels::ControlSetScript<Level5> {
  public:
    static const levels::ScriptTable<Level5> table;
    static void describe(engine::Describe<Level5>& d);
};

}  // namespace Level_5

namespace Level_6 {

class Level6 : public levels::ControlSetScript<Level6> {
  public:
    static const levels::ScriptTable<Level6> table;
    static void describe(engine::Describe<Level6>& d);
};

}  // namespace Level_6

namespace Level_7 {

class Level7 : public levels::LevelScript<Level7> {
  public:
    engine::Ref<engine::SceneObject> CarControlls;
    engine::Ref<engine::SceneObject> HeliControlls;
    engine::Ref<engine::SceneObject> ShipControlls;
    engine::Ref<engine::SceneObject> HelijOystick;
    engine::Ref<engine::Button> missionbtn;

    static const levels::ScriptTable<Level7> table;
    static void describe(engine::Describe<Level7>& d);
    void onFrame() override;
};

}  // namespace Level_7

namespace Level_8 {

class Level8 : public levels::ControlSetScript<Level8> {
  public:
    static const levels::ScriptTable<Level8> table;
    static void describe(engine::Describe<Level8>& d);
};

}  // namespace Level_8

class Level9 : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> PlaneControls;

    void onFirstFrame() override;
    static void describe(engine::Describe<Level9>& d);
};
