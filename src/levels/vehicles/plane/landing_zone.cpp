/*
 * Completes the level once the player's plane is on the ground and slow enough inside the trigger.
 * Enter and stay run the same test, since a plane may come in airborne or too fast and qualify
 * only later.
 */
#include "levels/vehicles/plane/landing_zone.h"

#include "levels/level_actions.h"
#include "levels/vehicles/plane/plane_flight.h"
#include "platform/describe.h"

void LandingZone::onTriggerEnter(engine::Collider& other) {
    tryLanding(other);
}

void LandingZone::onTriggerStay(engine::Collider& other) {
    tryLanding(other);
}

void LandingZone::tryLanding(engine::Collider& other) {
    if (landed || !other.object().compareTag("Player")) return;
    const PlaneFlight* plane = other.object().getComponentInParent<PlaneFlight>();
    if (!plane || !plane->onGround() || plane->airspeed() > landingSpeed) return;
    // Set before completing, so further trigger events cannot complete the level again.
    landed = true;
    levels::completeLevel();
}

void LandingZone::describe(engine::Describe<LandingZone>& d) {
    d.field("landingSpeed", &LandingZone::landingSpeed).field("landed", &LandingZone::landed);
}
