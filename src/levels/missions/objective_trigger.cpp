#include "levels/missions/objective_trigger.h"

#include "platform/describe.h"

void ObjectiveTrigger::onTriggerEnter(engine::Collider& other) {
    if (reported || !other.object().compareTag("Player")) return;
    reported = true;
    levels::reportMissionDone(mission, "ObjectiveTrigger");
}

void ObjectiveTrigger::describe(engine::Describe<ObjectiveTrigger>& d) {
    d.field("mission", &ObjectiveTrigger::mission).field("reported", &ObjectiveTrigger::reported);
}
