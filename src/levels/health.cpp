/*
 * Keeps hit points, and for the player ties them to the fill of a health bar. Damage flows from
 * TakeDamage through healthChanged to die, which calls the subclass hook died before the onDeath
 * bindings.
 */
#include "levels/health.h"

#include <algorithm>

#include "levels/player_character.h"
#include "platform/describe.h"

void Health::TakeDamage(float amount) {
    if (dead || amount <= 0) return;
    health = std::max(0.0f, health - amount);
    healthChanged();
    if (health <= 0) die();
}

void Health::die() {
    if (dead) return;
    // Set before the hooks run, so damage or a second die from inside them returns at once.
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

void PlayerHealth::onFirstFrame() {
    if (!Healthbar.get())
        engine::Log::warning("PlayerHealth: " + object().name() +
                             " has no Healthbar; its health is not shown");
}

void PlayerHealth::onFrame() {
    engine::Image* bar = Healthbar.get();
    if (dead || !bar) return;
    // The bar is the source here: a fill of 0.4 with maxHealth 100 gives 40.
    health = std::clamp(bar->fillAmount, 0.0f, 1.0f) * maxHealth;
    if (health <= 0) die();
}

void PlayerHealth::healthChanged() {
    // Without this write, onFrame would read the old fill and undo the damage.
    if (engine::Image* bar = Healthbar.get()) bar->fillAmount = maxHealth > 0 ? health / maxHealth : 0;
}

void PlayerHealth::died() {
    if (auto* figure = object().getComponent<PlayerCharacter>()) figure->Fall();
}

void PlayerHealth::describe(engine::Describe<PlayerHealth>& d) {
    d.inherit<Health>().field("Healthbar", &PlayerHealth::Healthbar);
}
