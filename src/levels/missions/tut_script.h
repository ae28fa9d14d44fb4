#pragma once
// A zone that shows a tutorial prompt when the player enters it.
#include "platform/engine_fwd.h"

class TutScript : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Tutorial;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<TutScript>& d);
};
