#pragma once
// A prisoner waiting at a stop, picked up when the player reaches it.
#include "platform/engine_fwd.h"

class PrisonerScripts : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PrisonerScripts>& d);
};
