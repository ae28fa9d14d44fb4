#pragma once
// An object that turns toward a target (the course's arrow, a level's guide arrow).
#include "platform/engine_fwd.h"

class LookAtTargetController : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Target;
    bool smooth = true;
    float damping = 6;

    void onAfterFrame() override;
    static void describe(engine::Describe<LookAtTargetController>& d);
};
