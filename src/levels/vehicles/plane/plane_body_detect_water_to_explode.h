#pragma once
// Water that blows up the plane touching it.
#include "platform/engine_fwd.h"

class PlaneBodyDetectWaterToExplode : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Airplane;
    engine::Ref<engine::SceneObject> BibgBang;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PlaneBodyDetectWaterToExplode>& d);
};
