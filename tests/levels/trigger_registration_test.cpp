/*
 * Lists the mission trigger and scene prop types with the names each must have registered, and
 * hands the whole table to the shared registration check in one call. Nothing is loaded or run
 * here, so the table is about names alone and says nothing of how the types behave.
 */
#include <gtest/gtest.h>

#include "support/registration_check.h"

namespace {

// Every field of the mission triggers and scene props is reachable by its own name. PeopleLookAt's
// ChangeTarget takes a transform, which no handler can, so it is called in code only.
TEST(TriggerRegistration, EveryNamedFieldIsRegistered) {
    // The names are compared as text, so spellings such as ShhotingTrigger, BibgBang and Ponit
    // must match the registered ones exactly, and a rename has to be made in both places. Field
    // names go in the first list; only GetawayCar and Wreck fill one of the other two.
    const std::vector<support::RegisteredNames> all = {
        {"ShhotingTrigger", {"Player", "PlayerCamera", "PlayerControls", "Healthbar", "shootsound"}, {}, {}},
        {"SittTrigger",
         {"PrisonerWalking1", "PrisonerWalking2", "PrisonerWalking3", "PrisonerSitting1", "PrisonerSitting2",
          "PrisonerSitting3", "Policemanstanding", "PolicemanSittng"},
         {},
         {}},
        {"PrisonerScripts", {}, {}, {}},
        {"TutScript", {"Tutorial"}, {}, {}},
        {"ontrigger", {}, {}, {}},
        {"populationPathDefiner", {"NextPoint"}, {}, {}},
        {"PlaneBodyDetectWaterToExplode", {"Airplane", "BibgBang"}, {}, {}},
        {"GangsterChase", {"player"}, {}, {}},
        {"PeopleLookAt", {"startTarget"}, {}, {}},
        {"WheelMover", {"turnSpeed", "X", "Y", "Z", "direction"}, {}, {}},
        {"Ponit", {"Assigned"}, {}, {}},
        {"AmbientLoop", {"points", "speed", "travelled"}, {}, {}},
        {"PlayerFollower",
         {"controller", "moveDirection", "maxForwardSpeed", "gravity", "Idle", "Walk", "targetPlayer",
          "followRange", "isNear"},
         {},
         {}},
        {"ObjectiveTrigger", {"mission", "reported"}, {}, {}},
        {"PlayerTrigger", {"onEnter", "once", "entered"}, {}, {}},
        {"GetawayCar",
         {"route", "speed", "player", "mission", "contactDistance", "closeDistance", "closeTime", "fleeing",
          "caught", "nextPoint", "closeFor"},
         {"Action"},
         {}},
        {"PlantBombButton", {"player", "target", "carried", "button", "range"}, {}, {}},
        {"PassengerCount", {"seated", "mission", "reported"}, {}, {}},
        {"Wreck", {"delay", "at"}, {}, {"endLevel"}},
        {"GuideArrow", {"arrow", "targets", "until", "leg"}, {}, {}},
    };
    support::expectRegistered(all);
}

}  // namespace
