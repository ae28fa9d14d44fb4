#pragma once
// Ambient life (traffic, pedestrians, gulls) that goes round a closed loop and never touches the mission.
#include <vector>

#include "platform/engine_fwd.h"

/// Moves its object along the closed loop through `points` (in its parent's space) at `speed` metres a
/// second of scaled time, facing the way it goes; no physics, so it can neither stop nor push anyone.
class AmbientLoop : public engine::Behaviour {
  public:
    std::vector<engine::Vec3> points;
    float speed = 5;
    /// Metres along the loop from its first point.
    float travelled = 0;

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<AmbientLoop>& d);

  private:
    void place();
};
