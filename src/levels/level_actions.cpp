/*
 * Gives level behaviours null-tolerant switches for scene objects, tests for whose collider
 * arrived, and the calls that report a loss or a completion to the current GameManager.
 */
#include "levels/level_actions.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/engine.h"

namespace levels {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

void switchOver(const engine::Ref<engine::SceneObject>& off, const engine::Ref<engine::SceneObject>& on) {
    setActive(off, false);
    setActive(on, true);
}

bool tagged(const engine::Collider& other, std::string_view tag) {
    return other.object().compareTag(tag);
}

bool ofPlayer(const engine::Collider& other) {
    if (tagged(other, "Player")) return true;
    // A part's own tag may differ from its vehicle's, so the attached body is asked second; a
    // collider without a body fails here.
    const engine::RigidBody* body = other.attachedRigidBody();
    return body && body->object().compareTag("Player");
}

void gameOver(std::string_view who, LossReason why) {
    if (GameManager* manager = GameManager::instance.get())
        manager->GameOver(why);
    else
        engine::Log::warning(std::string(who) + ": no GameManager to end the level");
}

void completeLevel() {
    if (GameManager* manager = GameManager::instance.get()) manager->LevelComplete();
}

}  // namespace levels
