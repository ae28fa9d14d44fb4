/*
 * Runs a level from settings held as data: one behaviour owns a vector of scene objects, and its
 * steps refer to them by index. The first frame applies the opening steps, may start the intro,
 * and then either listens to the mission button or hides the timer. A press leads to LateStart,
 * which ends by asking the GameManager for the countdown, while onFrame separately shows or hides
 * objects as inputs are used. registerAs binds the field names to the same indices the steps use,
 * and hands the same settings to the instances it makes.
 */
#include "levels/scripts/level_script.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "levels/level_actions.h"
#include "levels/vehicles/car_controls.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace levels {

namespace {

constexpr float kCountdownSeconds = 120.0f;

void startCountdown() {
    if (GameManager* manager = GameManager::instance.get()) manager->Timer(kCountdownSeconds);
}

// A level that starts no countdown would show the play controller's timer frozen at its start.
void hideTimer() {
    if (GameManager* manager = GameManager::instance.get())
        if (engine::Image* display = manager->timerBG.get()) display->object().setActive(false);
}

}  // namespace

// The settings must not be null, since their field count is read here. settings_ is declared
// before fields_, so it is already filled when the vector is sized from it.
LevelScript::LevelScript(std::shared_ptr<const ScriptSettings> settings)
    : settings_(std::move(settings)), fields_(settings_->fields.size()) {}

void LevelScript::onFirstFrame() {
    runSteps(settings_->firstFrame, fields_);
    if (settings_->intro && settings_->intro->atFirstFrame) startIntro();
    if (settings_->missionButton)
        listenForMission();
    else
        hideTimer();
}

void LevelScript::LateStart() {
    // Only the listener added at run time goes: the scene's own bindings of the button stay.
    if (engine::Button* b = missionbtn_.get()) b->removeAllListeners();
    if (settings_->intro && !settings_->intro->atFirstFrame) startIntro();
    if (!settings_->lateStartLog.empty()) engine::Log::info(settings_->lateStartLog);
    runSteps(settings_->lateStart, fields_);
    startCountdown();
}

void LevelScript::listenForMission() {
    engine::Button* b = missionbtn_.get();
    if (!b) return;
    engine::Ref<LevelScript> self(this);
    // The listener holds a Ref and looks the script up at each click, so a click that comes after
    // the script is gone does nothing.
    b->addListener([self] {
        if (LevelScript* s = self.get()) s->LateStart();
    });
}

void LevelScript::startIntro() {
    startRoutine(intro(), settings_->intro->routine);
}

engine::Routine LevelScript::intro() {
    // The intro settings are used unchecked here: both callers of startIntro test them first, and
    // the routine is registered only when they exist.
    co_await engine::waitSeconds(settings_->intro->wait);
    runSteps(settings_->intro->after, fields_);
}

// Every frame from the first, paused or not: a hint goes once its control is used, and stays gone.
void LevelScript::onFrame() {
    const bool car = settings_->readsCarInputs() && readCarInputs();
    for (const InputStep& s : settings_->inputs) {
        // Without car controls the four floats keep their last values, so steps that depend on
        // them are skipped for the frame. Climb reads its own axis and works without a car.
        if ((s.input != Input::Climb && !car) || !used(s.input)) continue;
        engine::SceneObject* o = fields_[s.field].get();
        if (!o) continue;
        if (s.show)
            o->setActive(true);
        else if (o->activeInHierarchy())
            o->setActive(false);
    }
}

bool LevelScript::readCarInputs() {
    CarControls* controls = CarControls::instance.get();
    if (!controls) return false;
    const float gasBrake = input::axis(world(), controls->gas_brake);
    gasInput = gasBrake;
    // Gas and brake share one axis: at -0.4 gasInput is -0.4 and brakeInput 0.4, while at 0.4
    // brakeInput is 0.
    brakeInput = std::clamp(-gasBrake, 0.0f, 1.0f);
    handbrakeInput = input::axis(world(), controls->handbrake);
    steerInput = input::axis(world(), controls->steer);
    return true;
}

bool LevelScript::used(Input input) const {
    switch (input) {
        case Input::Gas:
            return gasInput != 0;
        case Input::Brake:
            return brakeInput != 0;
        case Input::Handbrake:
            return handbrakeInput != 0;
        case Input::Left:
            return steerInput < 0;
        case Input::Right:
            return steerInput > 0;
        case Input::Climb:
            return input::axis(world(), "DroneUpDown") != 0;
    }
    return false;
}

void LevelScript::registerAs(engine::Registry& registry, std::shared_ptr<const ScriptSettings> settings) {
    engine::TypeInfo& info = registry.add<LevelScript>(
        settings->type, [settings] { return engine::makePooled<LevelScript>(settings); });
    // With no inputs to watch, onFrame would have nothing to do, so the type drops its frame hook.
    if (settings->inputs.empty()) info.hooks &= ~engine::kHookFrame;
    engine::Describe<LevelScript> d(info);
    for (std::size_t i = 0; i < settings->fields.size(); ++i) {
        // The button is bound to missionbtn_ and its slot in fields_ stays unbound, which keeps
        // later indices aligned: with the button at 1, the next field is still fields_[2].
        if (i == settings->missionButton)
            d.fieldAt<LevelScript, engine::Ref<engine::Button>>(
                settings->fields[i], [](auto& s) -> auto& { return s.missionbtn_; });
        else
            d.fieldAt<LevelScript, ObjectRef>(
                settings->fields[i], [i](auto& s) -> auto& { return s.fields_[i]; });
    }
    if (settings->readsCarInputs())
        d.field("gasInput", &LevelScript::gasInput)
            .field("brakeInput", &LevelScript::brakeInput)
            .field("handbrakeInput", &LevelScript::handbrakeInput)
            .field("steerInput", &LevelScript::steerInput);
    if (settings->missionButton) d.handler("LateStart", &LevelScript::LateStart);
    if (settings->intro) d.routine(settings->intro->routine, &LevelScript::intro);
}

}  // namespace levels
