#include "levels/missions/wreck.h"

#include "flow/game_manager.h"
#include "platform/describe.h"

void Wreck::onFirstFrame() {
    if (engine::SceneObject* vehicle = at.get()) transform().setPosition(vehicle->transform().position());
    startRoutine(endLevel(), "endLevel");
}

engine::Routine Wreck::endLevel() {
    co_await engine::waitSeconds(delay);
    if (GameManager* manager = GameManager::instance.get())
        manager->GameOver();
    else
        engine::Log::warning("Wreck: no GameManager to end the level");
}

void Wreck::describe(engine::Describe<Wreck>& d) {
    d.field("delay", &Wreck::delay).field("at", &Wreck::at);
    d.routine("endLevel", &Wreck::endLevel);
}
