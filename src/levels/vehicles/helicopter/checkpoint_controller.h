#pragma once
// A course of checkpoint gates flown in list order, one shown at a time, with an arrow that points
// at the one to reach.
#include <cstdint>
#include <vector>

#include "levels/scenery/look_at_target_controller.h"
#include "levels/vehicles/helicopter/checkpoint.h"
#include "platform/engine_fwd.h"

class CheckpointController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<Checkpoint>> CheckpointsList;
    engine::Ref<LookAtTargetController> Arrow;

    void onFirstFrame() override;
    void SetCurrentCheckpoint(Checkpoint& checkpoint);
    void CheckpointActivated();
    static void describe(engine::Describe<CheckpointController>& d);

    Checkpoint* current() const { return CurrentCheckpoint.get(); }

  private:
    void leaveCurrent();
    engine::Ref<Checkpoint> CurrentCheckpoint;
    std::int32_t CheckpointId = 0;
    int subscription = 0;
};
