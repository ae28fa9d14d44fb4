/*
 * Deactivates its own object, rather than destroying it, when a collider tagged "Player" enters.
 */
#include "levels/missions/prisoner_scripts.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void PrisonerScripts::onTriggerEnter(engine::Collider& other) {
    if (levels::tagged(other, "Player")) object().setActive(false);
}

void PrisonerScripts::describe(engine::Describe<PrisonerScripts>&) {}
