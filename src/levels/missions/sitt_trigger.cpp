/*
 * Swaps walking figures for seated ones as tagged prisoners enter the trigger. The first frame
 * sets the starting picture, and each matching entry then hands that prisoner's walking and
 * sitting pair to levels::switchOver.
 */
#include "levels/missions/sitt_trigger.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

// Overrides whatever active states the scene was saved with, so the walkers are on and the seats
// empty at the start.
void SittTrigger::onFirstFrame() {
    levels::setActive(PrisonerWalking1, true);
    levels::setActive(PrisonerWalking2, true);
    levels::setActive(PrisonerWalking3, true);
    levels::setActive(PrisonerSitting1, false);
    levels::setActive(PrisonerSitting2, false);
    levels::setActive(PrisonerSitting3, false);
    levels::setActive(Policemanstanding, true);
    levels::setActive(PolicemanSittng, false);
}

// Nothing records who has arrived, so a repeated entry repeats its switch.
void SittTrigger::onTriggerEnter(engine::Collider& other) {
    if (levels::tagged(other, "Prisoner1")) levels::switchOver(PrisonerWalking1, PrisonerSitting1);
    if (levels::tagged(other, "Prisoner2")) levels::switchOver(PrisonerWalking2, PrisonerSitting2);
    if (levels::tagged(other, "Prisoner3")) {
        levels::switchOver(PrisonerWalking3, PrisonerSitting3);
        // The policeman depends on this tag alone, even if the first two prisoners are still
        // walking.
        levels::switchOver(Policemanstanding, PolicemanSittng);
    }
}

void SittTrigger::describe(engine::Describe<SittTrigger>& d) {
    d.field("PrisonerWalking1", &SittTrigger::PrisonerWalking1)
        .field("PrisonerWalking2", &SittTrigger::PrisonerWalking2)
        .field("PrisonerWalking3", &SittTrigger::PrisonerWalking3)
        .field("PrisonerSitting1", &SittTrigger::PrisonerSitting1)
        .field("PrisonerSitting2", &SittTrigger::PrisonerSitting2)
        .field("PrisonerSitting3", &SittTrigger::PrisonerSitting3)
        .field("Policemanstanding", &SittTrigger::Policemanstanding)
        .field("PolicemanSittng", &SittTrigger::PolicemanSittng);
}
