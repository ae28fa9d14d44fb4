/*
 * Sends each wired binding's handler message to its target when one of the player's colliders
 * enters.
 */
#include "levels/missions/player_trigger.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    if ((once && entered) || !levels::ofPlayer(other)) return;
    // Set before the messages go out, so an entry raised from inside a handler is already refused
    // under `once`.
    entered = true;
    const std::vector<engine::ButtonBinding> bindings = onEnter;  // a handler may switch this zone off
    for (const engine::ButtonBinding& b : bindings)
        if (engine::SceneObject* target = b.target.get())
            world().sendMessage(*target, b.handler, b.arg ? std::optional<double>(*b.arg) : std::nullopt);
}

void PlayerTrigger::describe(engine::Describe<PlayerTrigger>& d) {
    d.field("onEnter", &PlayerTrigger::onEnter)
        .field("once", &PlayerTrigger::once)
        .field("entered", &PlayerTrigger::entered);
}
