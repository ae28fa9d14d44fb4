#pragma once
// A checkpoint gate of the helicopter course.
#include "platform/engine_fwd.h"

/// A trigger volume: anything entering it activates it.
class Checkpoint : public engine::Behaviour {
  public:
    engine::Callback<> CheckpointActivated;

    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Checkpoint>& d);
};
