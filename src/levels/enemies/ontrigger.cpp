/*
 * Ends the level with the loss reason Seen as soon as a collider tagged Player enters this
 * object's trigger.
 */
#include "levels/enemies/ontrigger.h"

#include "flow/game_manager.h"
#include "levels/level_actions.h"
#include "platform/describe.h"

void ontrigger::onTriggerEnter(engine::Collider& other) {
    if (!levels::tagged(other, "Player")) return;
    engine::Log::info("Detected");
    levels::gameOver("ontrigger", LossReason::Seen);
}

void ontrigger::describe(engine::Describe<ontrigger>&) {}
