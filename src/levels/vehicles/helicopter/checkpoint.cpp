/*
 * Turns a trigger entry into a log line and a CheckpointActivated callback, raised only when
 * something has subscribed.
 */
#include "levels/vehicles/helicopter/checkpoint.h"

#include "platform/describe.h"

void Checkpoint::onTriggerEnter(engine::Collider&) {
    engine::Log::info("Activate");
    if (CheckpointActivated.hasSubscribers()) CheckpointActivated.raise();
}

void Checkpoint::describe(engine::Describe<Checkpoint>& d) {
    d.field("CheckpointActivated", &Checkpoint::CheckpointActivated);
}
