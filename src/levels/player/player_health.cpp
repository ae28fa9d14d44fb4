/*
 * Keeps the health and the bar's fill amount in step both ways: damage writes the bar through
 * healthChanged(), and onFrame() reads it back, so a fill of 0.4 with maxHealth 100 becomes 40. A
 * bar found empty leads to die().
 */
#include "levels/player/player_health.h"

#include <algorithm>

#include "levels/player/health.h"
#include "levels/player/player_character.h"
#include "platform/describe.h"

void PlayerHealth::onFirstFrame() {
    if (!Healthbar.get())
        engine::Log::warning("PlayerHealth: " + object().name() +
                             " has no Healthbar; its health is not shown");
}

void PlayerHealth::onFrame() {
    engine::Image* bar = Healthbar.get();
    // Without a bar, only TakeDamage() changes the health here.
    if (dead || !bar) return;
    health = std::clamp(bar->fillAmount, 0.0f, 1.0f) * maxHealth;
    if (health <= 0) die();
}

void PlayerHealth::healthChanged() {
    // A maxHealth of 0 shows an empty bar instead of dividing by zero.
    if (engine::Image* bar = Healthbar.get()) bar->fillAmount = maxHealth > 0 ? health / maxHealth : 0;
}

void PlayerHealth::died() {
    if (auto* figure = object().getComponent<PlayerCharacter>()) figure->Fall();
}

void PlayerHealth::describe(engine::Describe<PlayerHealth>& d) {
    d.inherit<Health>().field("Healthbar", &PlayerHealth::Healthbar);
}
