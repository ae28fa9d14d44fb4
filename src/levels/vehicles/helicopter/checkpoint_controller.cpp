/*
 * Runs the gates as a chain: SetCurrentCheckpoint shows a gate, aims the arrow at it and
 * subscribes to its callback, and that callback calls CheckpointActivated, which moves on to the
 * next gate. After the last one the arrow is hidden. CurrentCheckpoint and subscription must
 * change together, since leaveCurrent uses one to cancel the other.
 */
#include "levels/vehicles/helicopter/checkpoint_controller.h"

#include "levels/scenery/look_at_target_controller.h"
#include "levels/vehicles/helicopter/checkpoint.h"
#include "platform/describe.h"

void CheckpointController::onFirstFrame() {
    if (CheckpointsList.empty()) return;
    for (const auto& c : CheckpointsList)
        if (Checkpoint* p = c.get()) p->object().setActive(false);
    CheckpointId = 0;
    if (Checkpoint* first = CheckpointsList[0].get()) SetCurrentCheckpoint(*first);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint& checkpoint) {
    // Must come first: it needs the old CurrentCheckpoint and subscription, which the next lines
    // overwrite.
    leaveCurrent();
    CurrentCheckpoint = engine::Ref<Checkpoint>(&checkpoint);
    const engine::Ref<CheckpointController> self(this);
    subscription = checkpoint.CheckpointActivated.subscribe([self] {
        if (CheckpointController* c = self.get()) c->CheckpointActivated();
    });
    if (LookAtTargetController* arrow = Arrow.get())
        arrow->Target = engine::Ref<engine::SceneObject>(&checkpoint.object());
    checkpoint.object().setActive(true);
}

void CheckpointController::CheckpointActivated() {
    // With three gates, ids 1 and 2 select the next one and 3 ends the course.
    CheckpointId += 1;
    if (CheckpointId < static_cast<std::int32_t>(CheckpointsList.size())) {
        if (Checkpoint* next = CheckpointsList[CheckpointId].get()) SetCurrentCheckpoint(*next);
        return;
    }
    leaveCurrent();
    if (LookAtTargetController* arrow = Arrow.get()) arrow->object().setActive(false);
}

void CheckpointController::leaveCurrent() {
    Checkpoint* current = CurrentCheckpoint.get();
    // When the first gate is set there is no earlier one to leave.
    if (!current) return;
    current->object().setActive(false);
    current->CheckpointActivated.unsubscribe(subscription);
}

void CheckpointController::describe(engine::Describe<CheckpointController>& d) {
    d.field("CheckpointsList", &CheckpointController::CheckpointsList)
        .field("Arrow", &CheckpointController::Arrow)
        .field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint)
        .field("CheckpointId", &CheckpointController::CheckpointId)
        .handler("CheckpointActivated", &CheckpointController::CheckpointActivated);
}
