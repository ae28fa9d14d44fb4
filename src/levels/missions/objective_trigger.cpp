/*
 * Reports the objective to the mission director the first time a collider of the player enters the
 * zone.
 */
#include "levels/missions/objective_trigger.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void ObjectiveTrigger::onTriggerEnter(engine::Collider& other) {
    if (reported || !levels::ofPlayer(other)) return;
    // The player may enter with several colliders; only the first one reports.
    reported = true;
    levels::reportMissionDone(mission, "ObjectiveTrigger");
}

void ObjectiveTrigger::describe(engine::Describe<ObjectiveTrigger>& d) {
    d.field("mission", &ObjectiveTrigger::mission).field("reported", &ObjectiveTrigger::reported);
}
