#include "levels/enemies/ontrigger.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void ontrigger::onTriggerEnter(engine::Collider& other) {
    if (!levels::tagged(other, "Player")) return;
    engine::Log::info("Detected");
    levels::gameOver("ontrigger");
}

void ontrigger::describe(engine::Describe<ontrigger>&) {}
