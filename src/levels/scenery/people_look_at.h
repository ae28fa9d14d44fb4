#pragma once
// A pedestrian that looks at a target.
#include "platform/engine_fwd.h"

class PeopleLookAt : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> startTarget;  // a transform

    void onFirstFrame() override;
    /// Turns forward towards the target's position, world up as up.
    void ChangeTarget(engine::SceneObject* target);

    static void describe(engine::Describe<PeopleLookAt>& d);
};
