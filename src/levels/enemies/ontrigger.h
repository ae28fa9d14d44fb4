#pragma once
// A detection zone: the player seen in it ends the level.
#include "platform/engine_fwd.h"

class ontrigger : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<ontrigger>& d);
};
