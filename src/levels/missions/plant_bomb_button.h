#pragma once
// The bomb's plant button, shown within reach of the placing spot.
#include "platform/engine_fwd.h"

/// Shows the plant button while the player is within `range` of the placing spot and still carries
/// the bomb.
class PlantBombButton : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> carried;
    engine::Ref<engine::SceneObject> button;
    float range = 12;

    void onFrame() override;

    static void describe(engine::Describe<PlantBombButton>& d);
};
