/*
 * Subtracts damage from a health value and runs the death sequence once when it runs out.
 */
#include "levels/player/health.h"

#include <algorithm>

#include "platform/describe.h"

void Health::TakeDamage(float amount) {
    if (dead || amount <= 0) return;
    // With 10 health left, a hit of 25 gives 0, not -15.
    health = std::max(0.0f, health - amount);
    healthChanged();
    if (health <= 0) die();
}

void Health::die() {
    if (dead) return;
    // Set before died() and the bindings, so damage dealt from inside either returns at once.
    dead = true;
    died();
    engine::Log::info(object().name() + " died");
    engine::invokeBindings(world(), onDeath);
}

void Health::describe(engine::Describe<Health>& d) {
    d.field("maxHealth", &Health::maxHealth)
        .field("health", &Health::health)
        .field("onDeath", &Health::onDeath)
        .field("dead", &Health::dead)
        .handler("TakeDamage", &Health::TakeDamage)
        .handler("isDead", &Health::isDead);
}
