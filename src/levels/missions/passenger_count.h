#pragma once
// The count of prisoners on board: every one seated reports the objective.
#include <vector>

#include "levels/missions/mission_ai.h"
#include "platform/engine_fwd.h"

/// Reports the objective once every object of `seated` is active (everyone picked up is on board).
class PassengerCount : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> seated;
    engine::Ref<MissionAI> mission;
    bool reported = false;

    void onFrame() override;

    static void describe(engine::Describe<PassengerCount>& d);
};
