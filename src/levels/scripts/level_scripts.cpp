/*
 * States as tables what levels 1 to 8 switch, and registers the fields of all nine level scripts
 * by name. The shared LevelScript template reads a table in three stages: firstFrame on the first
 * frame, lateStart at the mission button just before the countdown, and afterIntro once the
 * intro's wait is over. An object missing from a stage's list is left as it was. Levels 1 and 7
 * add work on each frame, and Level 9 stands apart with its own first frame and no table.
 */
#include "levels/scripts/level_scripts.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "levels/vehicles/car_controls.h"
#include "platform/describe.h"
#include "platform/input.h"

using levels::IntroStart;
using levels::off;
using levels::on;

namespace levels {

// LateStart calls this before anything else, so a second click no longer reaches it through the
// run-time listener and does not restart the countdown that way.
void stopListening(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.get()) b->removeAllListeners();
}

// Without a live GameManager this does nothing, and the level's other steps still take effect.
void startCountdown() {
    if (GameManager* manager = GameManager::instance.get()) manager->Timer(120.0f);
}

}  // namespace levels

// The car controls are on from the first frame, so the mission button has nothing left to switch:
// it writes the log line and starts the countdown. introStart keeps its default None, so no
// routine runs.
const levels::ScriptTable<Level1> Level1::table = {
    .firstFrame = {on(&Level1::CarControlls), off(&Level1::HeliControlls), off(&Level1::ShipControlls)},
    .lateStart = {},
    .lateStartLog = "Latestart",
};

void Level1::onFrame() {
    hideUsedHints();
}

// Copies the car's axes into the four floats, then hides the hint of each control in use. Nothing
// here turns a hint on again, so one that has gone stays gone after the control is released. While
// there are no car controls it leaves both the floats and the hints alone.
void Level1::hideUsedHints() {
    CarControls* controls = CarControls::instance.get();
    if (!controls) return;
    const float gasBrake = input::axis(world(), controls->gas_brake);
    gasInput = gasBrake;
    // The brake is the negative half of the shared axis: -0.7 gives 0.7, and any forward value
    // gives 0.
    brakeInput = std::clamp(-gasBrake, 0.0f, 1.0f);
    handbrakeInput = input::axis(world(), controls->handbrake);
    steerInput = input::axis(world(), controls->steer);
    auto hideIf = [](const engine::Ref<engine::SceneObject>& hint, bool used) {
        engine::SceneObject* o = hint.get();
        // A control held down would ask for the same change on every frame; the active check
        // limits the call to a hint that is still showing.
        if (o && used && o->activeInHierarchy()) o->setActive(false);
    };
    hideIf(gas_tut, gasInput != 0);
    hideIf(Rev_tut, brakeInput != 0);
    hideIf(brak_tut, handbrakeInput != 0);
    // Both steering hints read one axis and differ by its sign, so steering left leaves the right
    // hint up.
    hideIf(left_tut, steerInput < 0);
    hideIf(rigt_tut, steerInput > 0);
}

// The base adds the three control sets and the mission button, and through LevelScript the
// LateStart handler. The hints and input values follow it.
void Level1::describe(engine::Describe<Level1>& d) {
    d.inherit<levels::ControlSetScript<Level1>>()
        .field("gas_tut", &Level1::gas_tut)
        .field("Rev_tut", &Level1::Rev_tut)
        .field("brak_tut", &Level1::brak_tut)
        .field("left_tut", &Level1::left_tut)
        .field("rigt_tut", &Level1::rigt_tut)
        .field("gasInput", &Level1::gasInput)
        .field("brakeInput", &Level1::brakeInput)
        .field("handbrakeInput", &Level1::handbrakeInput)
        .field("steerInput", &Level1::steerInput);
}

namespace Level_2 {

// AnimationCamera and Police keep their scene state until the intro ends.
const levels::ScriptTable<Level2> Level2::table = {
    .firstFrame = {off(&Level2::PlayerCamera), off(&Level2::CarControl), off(&Level2::HeliControlls),
                   off(&Level2::ShipControlls), off(&Level2::StartAnimation)},
    .lateStart = {on(&Level2::StartAnimation)},
    .routine = "ControlAnimation",
    .introStart = IntroStart::LateStart,
    .wait = 6.0f,
    .afterIntro = {off(&Level2::AnimationCamera), off(&Level2::Police), on(&Level2::PlayerCamera),
                   on(&Level2::CarControl)},
};

// Level2 derives straight from LevelScript, which reaches the button through the derived class, so
// it must declare a member called missionbtn itself. The inherit call at the end adds the
// LateStart handler and the ControlAnimation routine.
void Level2::describe(engine::Describe<Level2>& d) {
    d.field("AnimationCamera", &Level2::AnimationCamera)
        .field("PlayerCamera", &Level2::PlayerCamera)
        .field("CarControl", &Level2::CarControl)
        .field("Police", &Level2::Police)
        .field("HeliControlls", &Level2::HeliControlls)
        .field("ShipControlls", &Level2::ShipControlls)
        .field("missionbtn", &Level2::missionbtn)
        .field("StartAnimation", &Level2::StartAnimation)
        .inherit<levels::LevelScript<Level2>>();
}

}  // namespace Level_2

namespace Level_3 {

// With the press at 0 s, StartAnimation comes on and the wait begins; at 6 s the view passes from
// AnmationCamera to PlayerCamera and CarControls comes on. StartAnimation is not in afterIntro, so
// it stays on. The countdown is requested at the press, not at the end of the wait.
const levels::ScriptTable<Level3> Level3::table = {
    .firstFrame = {off(&Level3::PlayerCamera), off(&Level3::CarControls), on(&Level3::AnmationCamera),
                   off(&Level3::HeliControlls), off(&Level3::ShipControlls), off(&Level3::StartAnimation)},
    .lateStart = {on(&Level3::StartAnimation)},
    .routine = "CompleteAnimation",
    .introStart = IntroStart::LateStart,
    .wait = 6.0f,
    .afterIntro = {off(&Level3::AnmationCamera), on(&Level3::PlayerCamera), on(&Level3::CarControls)},
};

void Level3::describe(engine::Describe<Level3>& d) {
    d.field("PlayerCamera", &Level3::PlayerCamera)
        .field("CarControls", &Level3::CarControls)
        .field("AnmationCamera", &Level3::AnmationCamera)
        .field("HeliControlls", &Level3::HeliControlls)
        .field("ShipControlls", &Level3::ShipControlls)
        .field("missionbtn", &Level3::missionbtn)
        .field("StartAnimation", &Level3::StartAnimation)
        .inherit<levels::LevelScript<Level3>>();
}

}  // namespace Level_3

namespace Level_4 {

// The intro is counted from the level's first frame, not from the mission button.
const levels::ScriptTable<Level4> Level4::table = {
    .firstFrame = {off(&Level4::PlayerCamera), off(&Level4::CarControls), off(&Level4::HeliControlls),
                   off(&Level4::ShipControlls)},
    .lateStart = {on(&Level4::StatingAnimation)},
    .routine = "CompleteAnimation",
    .introStart = IntroStart::FirstFrame,
    .wait = 10.0f,
    .afterIntro = {off(&Level4::StatingAnimation), on(&Level4::CarControls), on(&Level4::PlayerCamera)},
};

// The inherit call registers this level's routine under CompleteAnimation, the name Level 3 also
// uses; each belongs to its own script type.
void Level4::describe(engine::Describe<Level4>& d) {
    d.field("PlayerCamera", &Level4::PlayerCamera)
        .field("CarControls", &Level4::CarControls)
        .field("StatingAnimation", &Level4::StatingAnimation)
        .field("HeliControlls", &Level4::HeliControlls)
        .field("ShipControlls", &Level4::ShipControlls)
        .field("missionbtn", &Level4::missionbtn)
        .inherit<levels::LevelScript<Level4>>();
}

}  // namespace Level_4

namespace Level_5 {

// ShipControlls is missing from firstFrame, so it keeps its scene state until the mission button
// turns it on. There is no intro.
const levels::ScriptTable<Level5> Level5::table = {
    .firstFrame = {off(&Level5::CarControlls), off(&Level5::HeliControlls)},
    .lateStart = {on(&Level5::ShipControlls)},
};

void Level5::describe(engine::Describe<Level5>& d) {
    d.inherit<levels::ControlSetScript<Level5>>();
}

}  // namespace Level_5

namespace Level_6 {

// The switches match Level 5's, but the table is typed by its script and holds pointers to
// Level6's members, so the two cannot share one.
const levels::ScriptTable<Level6> Level6::table = {
    .firstFrame = {off(&Level6::CarControlls), off(&Level6::HeliControlls)},
    .lateStart = {on(&Level6::ShipControlls)},
};

void Level6::describe(engine::Describe<Level6>& d) {
    d.inherit<levels::ControlSetScript<Level6>>();
}

}  // namespace Level_6

namespace Level_7 {

// The button brings on HeliControlls but not HelijOystick, which waits for the first climb input
// in onFrame.
const levels::ScriptTable<Level7> Level7::table = {
    .firstFrame = {off(&Level7::CarControlls), off(&Level7::ShipControlls), off(&Level7::HelijOystick)},
    .lateStart = {on(&Level7::HeliControlls)},
};

// The joystick shows at the first climb or descent and stays.
void Level7::onFrame() {
    // Either direction counts, since only zero is excluded. The test does not depend on the
    // mission button, and repeating the call while the axis is held leaves the object on.
    if (input::axis(world(), "DroneUpDown") != 0) levels::setActive(HelijOystick, true);
}

void Level7::describe(engine::Describe<Level7>& d) {
    d.field("CarControlls", &Level7::CarControlls)
        .field("HeliControlls", &Level7::HeliControlls)
        .field("ShipControlls", &Level7::ShipControlls)
        .field("HelijOystick", &Level7::HelijOystick)
        .field("missionbtn", &Level7::missionbtn)
        .inherit<levels::LevelScript<Level7>>();
}

}  // namespace Level_7

namespace Level_8 {

// Unlike Level 1, the car controls are left alone on the first frame and turned on by the mission
// button.
const levels::ScriptTable<Level8> Level8::table = {
    .firstFrame = {off(&Level8::HeliControlls), off(&Level8::ShipControlls)},
    .lateStart = {on(&Level8::CarControlls)},
};

void Level8::describe(engine::Describe<Level8>& d) {
    d.inherit<levels::ControlSetScript<Level8>>();
}

}  // namespace Level_8

// This class derives from Behaviour directly, so it has no mission button, LateStart or intro. The
// timer is hidden only if both the GameManager and its timerBG exist.
void Level9::onFirstFrame() {
    levels::setActive(PlaneControls, true);
    // Level 9 runs no countdown, so the play controller's timer would stand frozen at its start.
    if (GameManager* manager = GameManager::instance.get())
        if (engine::Image* display = manager->timerBG.get()) display->object().setActive(false);
}

void Level9::describe(engine::Describe<Level9>& d) {
    d.field("PlaneControls", &Level9::PlaneControls);
}
