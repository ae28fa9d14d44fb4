/*
 * Sets up each level's controls and cameras on the first frame and, in the levels with a mission
 * button, waits for its press. The press runs LateStart, which first drops the listener and then
 * starts the countdown, an intro or the level's control set. Levels 2 to 4 hand over to the player
 * from a timed routine, while levels 5 to 8 switch their controls on directly at the press. Level
 * 1 also retires its tutorial hints as the inputs are used, and level 9 only switches on its plane
 * controls.
 */
#include "levels/level_scripts.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "levels/car_controls.h"
#include "levels/goal_zones.h"
#include "platform/input.h"

using levels::setActive;

namespace levels {

// Clears every run-time listener on the button, not just the one a level script added, so other
// code listening to the same button at run time is cut off too.
void stopListening(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.get()) b->removeAllListeners();
}

// Shared by the LateStart methods so that all these levels get the same 120 seconds; without a
// live GameManager no countdown starts.
void startCountdown() {
    if (GameManager* manager = GameManager::instance.get()) manager->Timer(120.0f);
}

}  // namespace levels

// The car is drivable from the first frame here, so the later button press only starts the clock.
void Level1::onFirstFrame() {
    setActive(CarControlls, true);
    setActive(HeliControlls, false);
    setActive(ShipControlls, false);
    levels::listenForMission(missionbtn, *this);
}

void Level1::LateStart() {
    // Removing the listener makes the start happen once: a second press cannot reach LateStart
    // through it and set the timer again.
    levels::stopListening(missionbtn);
    engine::Log::info("Latestart");
    levels::startCountdown();
}

void Level1::onFrame() { hideUsedHints(); }

void Level1::hideUsedHints() {
    CarControls* controls = CarControls::instance.get();
    // Without car controls there are no axis names to read, so the input fields keep their last
    // values and no hint changes.
    if (!controls) return;
    const float gasBrake = input::axis(world(), controls->gas_brake);
    gasInput = gasBrake;
    // Gas and brake share one signed axis, and only its negative half counts as braking: -0.4
    // gives 0.4, while 0.7 gives 0.
    brakeInput = std::clamp(-gasBrake, 0.0f, 1.0f);
    handbrakeInput = input::axis(world(), controls->handbrake);
    steerInput = input::axis(world(), controls->steer);
    auto hideIf = [](const engine::Ref<engine::SceneObject>& hint, bool used) {
        engine::SceneObject* o = hint.get();
        // A hint under an inactive parent is left switched on, so using its input early does not
        // stop it from appearing once the parent is shown. Nothing here switches a hidden hint
        // back on.
        if (o && used && o->activeInHierarchy()) o->setActive(false);
    };
    hideIf(gas_tut, gasInput != 0);
    hideIf(Rev_tut, brakeInput != 0);
    hideIf(brak_tut, handbrakeInput != 0);
    // The sign of the steering axis picks the hint: -0.3 hides the left one, 0.3 the right one,
    // and 0 neither.
    hideIf(left_tut, steerInput < 0);
    hideIf(rigt_tut, steerInput > 0);
}

void Level1::describe(engine::Describe<Level1>& d) {
    d.field("CarControlls", &Level1::CarControlls)
        .field("HeliControlls", &Level1::HeliControlls)
        .field("ShipControlls", &Level1::ShipControlls)
        .field("missionbtn", &Level1::missionbtn)
        .field("gas_tut", &Level1::gas_tut)
        .field("Rev_tut", &Level1::Rev_tut)
        .field("brak_tut", &Level1::brak_tut)
        .field("left_tut", &Level1::left_tut)
        .field("rigt_tut", &Level1::rigt_tut)
        .field("gasInput", &Level1::gasInput)
        .field("brakeInput", &Level1::brakeInput)
        .field("handbrakeInput", &Level1::handbrakeInput)
        .field("steerInput", &Level1::steerInput)
        .handler("LateStart", &Level1::LateStart);
}

namespace Level_2 {

// Everything the player would use stays off until the intro has run; AnimationCamera and Police
// are not touched, so they start as the scene has them.
void Level2::onFirstFrame() {
    setActive(PlayerCamera, false);
    setActive(CarControl, false);
    setActive(HeliControlls, false);
    setActive(ShipControlls, false);
    setActive(StartAnimation, false);
    levels::listenForMission(missionbtn, *this);
}

void Level2::LateStart() {
    levels::stopListening(missionbtn);
    // The routine waits first, so the intro object switched on in the next line gets its six
    // seconds before the hand-over. The countdown also begins at the press, not when the player
    // gains control.
    startRoutine(ControlAnimation(), "ControlAnimation");
    setActive(StartAnimation, true);
    levels::startCountdown();
}

engine::Routine Level2::ControlAnimation() {
    co_await engine::waitSeconds(6.0f);
    // The animation camera and the police go off before the player's camera and car come on, all
    // without another wait, so the two cameras are not left active together.
    setActive(AnimationCamera, false);
    setActive(Police, false);
    setActive(PlayerCamera, true);
    setActive(CarControl, true);
}

void Level2::describe(engine::Describe<Level2>& d) {
    d.field("AnimationCamera", &Level2::AnimationCamera)
        .field("PlayerCamera", &Level2::PlayerCamera)
        .field("CarControl", &Level2::CarControl)
        .field("Police", &Level2::Police)
        .field("HeliControlls", &Level2::HeliControlls)
        .field("ShipControlls", &Level2::ShipControlls)
        .field("missionbtn", &Level2::missionbtn)
        .field("StartAnimation", &Level2::StartAnimation)
        .handler("LateStart", &Level2::LateStart)
        .routine("ControlAnimation", &Level2::ControlAnimation);
}

}  // namespace Level_2

namespace Level_3 {

void Level3::onFirstFrame() {
    setActive(PlayerCamera, false);
    setActive(CarControls, false);
    // Unlike level 2, this level switches its animation camera on itself, so a view exists while
    // the player's camera is off, whatever state the scene saved.
    setActive(AnmationCamera, true);
    setActive(HeliControlls, false);
    setActive(ShipControlls, false);
    setActive(StartAnimation, false);
    levels::listenForMission(missionbtn, *this);
}

void Level3::LateStart() {
    levels::stopListening(missionbtn);
    // As in level 2, the press starts both the intro and the countdown, so the time spent watching
    // counts against the 120 seconds.
    startRoutine(CompleteAnimation(), "CompleteAnimation");
    setActive(StartAnimation, true);
    levels::startCountdown();
}

// Hands over after six seconds by swapping the cameras and enabling the car; StartAnimation is
// left on.
engine::Routine Level3::CompleteAnimation() {
    co_await engine::waitSeconds(6.0f);
    setActive(AnmationCamera, false);
    setActive(PlayerCamera, true);
    setActive(CarControls, true);
}

void Level3::describe(engine::Describe<Level3>& d) {
    d.field("PlayerCamera", &Level3::PlayerCamera)
        .field("CarControls", &Level3::CarControls)
        .field("AnmationCamera", &Level3::AnmationCamera)
        .field("HeliControlls", &Level3::HeliControlls)
        .field("ShipControlls", &Level3::ShipControlls)
        .field("missionbtn", &Level3::missionbtn)
        .field("StartAnimation", &Level3::StartAnimation)
        .handler("LateStart", &Level3::LateStart)
        .routine("CompleteAnimation", &Level3::CompleteAnimation);
}

}  // namespace Level_3

namespace Level_4 {

void Level4::onFirstFrame() {
    setActive(PlayerCamera, false);
    setActive(CarControls, false);
    setActive(HeliControlls, false);
    setActive(ShipControlls, false);
    // The intro is timed from the first frame rather than from the button press, so the player
    // receives the car after ten seconds even if the button is never pressed.
    startRoutine(CompleteAnimation(), "CompleteAnimation");
    levels::listenForMission(missionbtn, *this);
}

void Level4::LateStart() {
    levels::stopListening(missionbtn);
    setActive(StatingAnimation, true);
    levels::startCountdown();
}

// Ends the intro by switching its object off before the car and the player's camera come on.
// LateStart does not start or shorten this wait.
engine::Routine Level4::CompleteAnimation() {
    co_await engine::waitSeconds(10.0f);
    setActive(StatingAnimation, false);
    setActive(CarControls, true);
    setActive(PlayerCamera, true);
}

void Level4::describe(engine::Describe<Level4>& d) {
    d.field("PlayerCamera", &Level4::PlayerCamera)
        .field("CarControls", &Level4::CarControls)
        .field("StatingAnimation", &Level4::StatingAnimation)
        .field("HeliControlls", &Level4::HeliControlls)
        .field("ShipControlls", &Level4::ShipControlls)
        .field("missionbtn", &Level4::missionbtn)
        .handler("LateStart", &Level4::LateStart)
        .routine("CompleteAnimation", &Level4::CompleteAnimation);
}

}  // namespace Level_4

namespace Level_5 {

// Only the vehicles this level does not use are switched off; the ship set keeps its scene state
// until LateStart enables it.
void Level5::onFirstFrame() {
    setActive(CarControlls, false);
    setActive(HeliControlls, false);
    levels::listenForMission(missionbtn, *this);
}

void Level5::LateStart() {
    levels::stopListening(missionbtn);
    setActive(ShipControlls, true);
    levels::startCountdown();
}

void Level5::describe(engine::Describe<Level5>& d) {
    d.field("CarControlls", &Level5::CarControlls)
        .field("HeliControlls", &Level5::HeliControlls)
        .field("ShipControlls", &Level5::ShipControlls)
        .field("missionbtn", &Level5::missionbtn)
        .handler("LateStart", &Level5::LateStart);
}

}  // namespace Level_5

namespace Level_6 {

// Same arrangement as level 5: car and helicopter go off now, and the ship set is enabled by the
// press.
void Level6::onFirstFrame() {
    setActive(CarControlls, false);
    setActive(HeliControlls, false);
    levels::listenForMission(missionbtn, *this);
}

void Level6::LateStart() {
    levels::stopListening(missionbtn);
    setActive(ShipControlls, true);
    levels::startCountdown();
}

void Level6::describe(engine::Describe<Level6>& d) {
    d.field("CarControlls", &Level6::CarControlls)
        .field("HeliControlls", &Level6::HeliControlls)
        .field("ShipControlls", &Level6::ShipControlls)
        .field("missionbtn", &Level6::missionbtn)
        .handler("LateStart", &Level6::LateStart);
}

}  // namespace Level_6

namespace Level_7 {

void Level7::onFirstFrame() {
    setActive(CarControlls, false);
    setActive(ShipControlls, false);
    // The joystick starts hidden and is brought up by onFrame, separately from the helicopter set
    // that LateStart enables.
    setActive(HelijOystick, false);
    levels::listenForMission(missionbtn, *this);
}

void Level7::LateStart() {
    levels::stopListening(missionbtn);
    setActive(HeliControlls, true);
    levels::startCountdown();
}

void Level7::onFrame() {
    // Movement in either direction on the axis reveals the joystick, and nothing here hides it
    // again when the axis returns to 0. The test runs from the start, without waiting for the
    // mission button.
    if (input::axis(world(), "DroneUpDown") != 0) setActive(HelijOystick, true);
}

void Level7::describe(engine::Describe<Level7>& d) {
    d.field("CarControlls", &Level7::CarControlls)
        .field("HeliControlls", &Level7::HeliControlls)
        .field("ShipControlls", &Level7::ShipControlls)
        .field("HelijOystick", &Level7::HelijOystick)
        .field("missionbtn", &Level7::missionbtn)
        .handler("LateStart", &Level7::LateStart);
}

}  // namespace Level_7

namespace Level_8 {

// The car set is left as the scene has it until the press, since LateStart is what enables it.
void Level8::onFirstFrame() {
    setActive(HeliControlls, false);
    setActive(ShipControlls, false);
    levels::listenForMission(missionbtn, *this);
}

void Level8::LateStart() {
    levels::stopListening(missionbtn);
    setActive(CarControlls, true);
    levels::startCountdown();
}

void Level8::describe(engine::Describe<Level8>& d) {
    d.field("CarControlls", &Level8::CarControlls)
        .field("HeliControlls", &Level8::HeliControlls)
        .field("ShipControlls", &Level8::ShipControlls)
        .field("missionbtn", &Level8::missionbtn)
        .handler("LateStart", &Level8::LateStart);
}

}  // namespace Level_8

// This level has no mission button and starts no countdown; its controls are simply on from the
// first frame.
void Level9::onFirstFrame() { setActive(PlaneControls, true); }

void Level9::describe(engine::Describe<Level9>& d) { d.field("PlaneControls", &Level9::PlaneControls); }
