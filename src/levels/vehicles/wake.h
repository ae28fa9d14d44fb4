#pragma once
// A boat's wake: the foam trailing behind the stern stretches with the boat's speed and is gone at rest.
#include "platform/engine_fwd.h"

class Wake : public engine::Behaviour {
  public:
    /// The wake's object, stretched along its z from the stern.
    engine::Ref<engine::SceneObject> trail;
    /// Metres per second at which the wake has its full length.
    float fullSpeed = 10.0f;

    /// The wake's length as a fraction of its full one at `speed`: 0 below half a metre per second.
    float lengthAt(float speed) const;
    void onFrame() override;

    static void describe(engine::Describe<Wake>& d);
};

/// Registers Wake.
void registerWakeTypes(engine::Registry& registry);
