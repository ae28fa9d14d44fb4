/*
 * Moves the wreck into place on its first frame, then waits in a routine before reporting game
 * over.
 */
#include "levels/missions/wreck.h"

#include "flow/game_manager.h"
#include "levels/level_actions.h"
#include "platform/describe.h"

void Wreck::onFirstFrame() {
    // Without `at` the wreck stays where it is, and the countdown still starts.
    if (engine::SceneObject* vehicle = at.get()) transform().setPosition(vehicle->transform().position());
    startRoutine(endLevel(), "endLevel");
}

engine::Routine Wreck::endLevel() {
    co_await engine::waitSeconds(delay);
    levels::gameOver("Wreck", reason);
}

void Wreck::describe(engine::Describe<Wreck>& d) {
    d.field("delay", &Wreck::delay).field("at", &Wreck::at).field("reason", &Wreck::reason);
    d.routine("endLevel", &Wreck::endLevel);
}
