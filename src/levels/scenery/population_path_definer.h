#pragma once
// A path point that turns walking pedestrians toward the next one.
#include "platform/engine_fwd.h"

class populationPathDefiner : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> NextPoint;  // a transform

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<populationPathDefiner>& d);
};
