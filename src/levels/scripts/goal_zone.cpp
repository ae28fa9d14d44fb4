/*
 * Runs a level's ending from shared settings: first-frame steps, entry steps, then a routine that
 * closes, waits, completes the level and applies the last steps. Slots in fields_ follow the order
 * of settings->fields.
 */
#include "levels/scripts/goal_zone.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

namespace levels {

// fields_ is sized through settings_, which must stay declared before it, as the parameter is
// already moved from.
GoalZone::GoalZone(std::shared_ptr<const ZoneSettings> settings)
    : settings_(std::move(settings)), fields_(settings_->fields.size()) {}

void GoalZone::onFirstFrame() {
    runSteps(settings_->firstFrame, fields_);
}

void GoalZone::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "Player")) return;
    runSteps(settings_->entry, fields_);
    // With the box off, a later entry cannot start the sequence again.
    if (settings_->once)
        if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    startRoutine(closingSequence(), settings_->routine);
}

engine::Routine GoalZone::closingSequence() {
    runSteps(settings_->closing, fields_);
    co_await engine::waitSeconds(settings_->wait);
    completeLevel();
    runSteps(settings_->afterwards, fields_);
}

void GoalZone::registerAs(engine::Registry& registry, std::shared_ptr<const ZoneSettings> settings) {
    engine::TypeInfo& info =
        registry.add<GoalZone>(settings->type, [settings] { return engine::makePooled<GoalZone>(settings); });
    engine::Describe<GoalZone> d(info);
    // Capturing i by value ties each accessor to its own slot.
    for (std::size_t i = 0; i < settings->fields.size(); ++i)
        d.fieldAt<GoalZone, ObjectRef>(
            settings->fields[i], [i](auto& zone) -> auto& { return zone.fields_[i]; });
    d.routine(settings->routine, &GoalZone::closingSequence);
}

}  // namespace levels
