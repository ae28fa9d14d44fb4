/*
 * Leads the player through a list of messages, one per control. Each control's handler passes its
 * fixed number to step, which accepts it only when it equals count, hides that message, moves
 * count on and starts a wait. When the wait ends, the message at count is shown, or the mission
 * director is called if count has reached kSteps. The texts are collected on the first frame,
 * before the first message is typed, because typing clears the label it writes to.
 */
#include "flow/tutorial.h"

#include <string>

#include "flow/preferences.h"
#include "flow/ui_animations.h"
#include "platform/describe.h"

void Tutorial::onFirstFrame() {
    texts_.clear();
    for (const auto& m : tutorials) {
        const engine::SceneObject* message = m.get();
        const auto* label = message ? message->getComponentInChildren<engine::TextLabel>(true) : nullptr;
        // An entry is added even when the message or its label is missing, so texts_ and typed_
        // keep the same indices as tutorials.
        texts_.push_back(label ? label->text : std::string());
    }
    typed_.assign(texts_.size(), false);
    waits_ = 0;
    count = 0;
    setMessage(0, true);
}

// Deactivation ends the waits with their routines.
void Tutorial::onDisable() {
    // A routine that has been ended never reaches its own decrement, so without this reset
    // waiting() would stay true.
    waits_ = 0;
}

void Tutorial::setMessage(int index, bool active) {
    // An index outside the list is logged, while an empty entry inside it is passed over silently.
    if (index < 0 || index >= static_cast<int>(tutorials.size())) {
        engine::Log::error("Tutorial: no message " + std::to_string(index) + " in tutorials");
        return;
    }
    engine::SceneObject* message = tutorials[static_cast<std::size_t>(index)].get();
    if (!message) return;
    message->setActive(active);
    if (active) typeMessage(*message, index);
}

void Tutorial::typeMessage(engine::SceneObject& message, int index) {
    auto* typer = message.getComponent<AutoType>();
    auto* label = message.getComponentInChildren<engine::TextLabel>(true);
    // A message without an AutoType keeps the text it has in the scene and simply appears.
    if (!typer || !label || index >= static_cast<int>(texts_.size())) return;
    // Two waits can end on the same step (a handler called during the wait after the one before);
    // typing the message again would run a second typing into the same label.
    if (typed_[static_cast<std::size_t>(index)]) return;
    typed_[static_cast<std::size_t>(index)] = true;
    typer->typeText(*label, texts_[static_cast<std::size_t>(index)]);
}

void Tutorial::step(int k) {
    // With count at 2, only step(2) gets through; step(1) and step(5) do nothing. On levels other
    // than 1 no step is accepted.
    if (Preferences::Instance().Level() != 1 || count != k) return;
    setMessage(k, false);
    // The count moves on before the wait, so the next control is accepted even while its message
    // is still hidden. Using controls 3 and 4 within one second leaves count at 5, and both waits
    // then show message 5.
    count = k + 1;
    startRoutine(WaitNextMessage(1), "WaitNextMessage");
}

void Tutorial::CharacterMove() {
    engine::Log::info("First Click" + std::to_string(Preferences::Instance().Level()));
    step(0);
}
void Tutorial::CharacterRotate() {
    step(1);
}
void Tutorial::PickUpCar() {
    step(2);
}
void Tutorial::GunAimSet() {
    step(3);
}
void Tutorial::ShootFire() {
    step(4);
}
void Tutorial::PlayerHealth() {
    step(5);
}
void Tutorial::MissionHelp() {
    step(6);
}
void Tutorial::MissionKey() {
    step(7);
}
void Tutorial::Radar() {
    step(8);
}

engine::Routine Tutorial::WaitNextMessage(int t) {
    // Waits can overlap, so this is a counter and not a flag: the first to end must not report
    // that none is running.
    ++waits_;
    co_await engine::waitSeconds(static_cast<float>(t));
    --waits_;
    if (count == kSteps) {
        reportMissionDone();
        co_return;
    }
    // The count is read after the wait, not when it began, so a step taken meanwhile is not shown
    // again.
    setMessage(count, true);
}

// The mission director lives with the levels; it is reached by its registered name and operation, so
// the game flow does not depend on the levels.
void Tutorial::reportMissionDone() {
    engine::Component* director = nullptr;
    world().visitObjects([&](engine::SceneObject& o) {
        // Returning true continues the visit and false ends it, so the first live match on an
        // active object is used.
        if (!o.activeInHierarchy()) return true;
        for (const auto& c : o.components())
            if (c->isLive() && c->typeInfo() && c->typeInfo()->name == "MissionAI") {
                director = c.get();
                return false;
            }
        return true;
    });
    if (!director) {
        engine::Log::warning("Tutorial: no live MissionAI to report the finished tutorial to");
        return;
    }
    world().callHandler(*director, "MissionDone", std::nullopt);
}

void Tutorial::describe(engine::Describe<Tutorial>& d) {
    d.field("tutorials", &Tutorial::tutorials).field("count", &Tutorial::count);
    d.handler("CharacterMove", &Tutorial::CharacterMove)
        .handler("CharacterRotate", &Tutorial::CharacterRotate)
        .handler("PickUpCar", &Tutorial::PickUpCar)
        .handler("GunAimSet", &Tutorial::GunAimSet)
        .handler("ShootFire", &Tutorial::ShootFire)
        .handler("PlayerHealth", &Tutorial::PlayerHealth)
        .handler("MissionHelp", &Tutorial::MissionHelp)
        .handler("MissionKey", &Tutorial::MissionKey)
        .handler("Radar", &Tutorial::Radar);
    d.routine("WaitNextMessage", &Tutorial::WaitNextMessage);
}
