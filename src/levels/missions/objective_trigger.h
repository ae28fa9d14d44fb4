#pragma once
// A zone that reports the mission's objective when the player enters it.
#include "levels/missions/mission_ai.h"
#include "platform/engine_fwd.h"

/// Reports the objective once when the player enters its trigger volume (any collider of the player's
/// vehicle counts).
class ObjectiveTrigger : public engine::Behaviour {
  public:
    engine::Ref<MissionAI> mission;
    bool reported = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<ObjectiveTrigger>& d);
};
