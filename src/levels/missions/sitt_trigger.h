/*
 * Holds the figures that the trigger handler switches between: a walking and a sitting one for
 * three prisoners, and a standing and a sitting one for a policeman.
 */
#pragma once
// The seats of the prisoners: each prisoner arriving sits down.
#include "platform/engine_fwd.h"

class SittTrigger : public engine::Behaviour {
  public:
    // The number ties a figure to its tag: "Prisoner1" entering switches PrisonerWalking1 over to
    // PrisonerSitting1.
    engine::Ref<engine::SceneObject> PrisonerWalking1;
    engine::Ref<engine::SceneObject> PrisonerWalking2;
    engine::Ref<engine::SceneObject> PrisonerWalking3;
    engine::Ref<engine::SceneObject> PrisonerSitting1;
    engine::Ref<engine::SceneObject> PrisonerSitting2;
    engine::Ref<engine::SceneObject> PrisonerSitting3;
    engine::Ref<engine::SceneObject> Policemanstanding;
    engine::Ref<engine::SceneObject> PolicemanSittng;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<SittTrigger>& d);
};
