/*
 * Drains the player's health bar while the player stays in the trigger, with a shooting sound from
 * entry to exit. The bar's fillAmount is the shared health value: the stay report lowers it, and
 * onFrame ends the level once it is empty, whatever emptied it.
 */
#include "levels/enemies/shhoting_trigger.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "levels/level_actions.h"
#include "platform/describe.h"

void ShhotingTrigger::onFirstFrame() {
    // Replaces any value the field held before with this object's own audio source.
    shootsound = object().getComponent<engine::AudioSource>();
}

void ShhotingTrigger::onTriggerEnter(engine::Collider& other) {
    if (!levels::tagged(other, "Player")) return;
    if (engine::AudioSource* sound = shootsound.get()) sound->play();
}

void ShhotingTrigger::onTriggerStay(engine::Collider& other) {
    if (!levels::tagged(other, "Player")) return;
    // The drain counts reports, not seconds: a full bar of 1 lasts about 500 reports.
    if (engine::Image* bar = Healthbar.get())
        bar->fillAmount = std::clamp(bar->fillAmount - kDrainPerReport, 0.0f, 1.0f);
}

void ShhotingTrigger::onTriggerExit(engine::Collider& other) {
    if (!levels::tagged(other, "Player")) return;
    if (engine::AudioSource* sound = shootsound.get()) sound->stop();
}

void ShhotingTrigger::onFrame() {
    engine::Image* bar = Healthbar.get();
    if (!bar || bar->fillAmount > 0) return;
    levels::setActive(Player, false);
    levels::setActive(PlayerCamera, false);
    levels::setActive(PlayerControls, false);
    if (engine::AudioSource* sound = shootsound.get()) sound->stop();
    levels::gameOver("ShhotingTrigger", LossReason::Health);
}

void ShhotingTrigger::describe(engine::Describe<ShhotingTrigger>& d) {
    d.field("Player", &ShhotingTrigger::Player)
        .field("PlayerCamera", &ShhotingTrigger::PlayerCamera)
        .field("PlayerControls", &ShhotingTrigger::PlayerControls)
        .field("Healthbar", &ShhotingTrigger::Healthbar)
        .field("shootsound", &ShhotingTrigger::shootsound);
}
