#pragma once
// The edge of a flying course: a band the player's body cannot cross, so a helicopter turns back
// before the course's wall instead of resting against it (where every touch counts as ground).
#include "platform/engine.h"

/// On a trigger band along the edge, its forward pointing into the course: a "Player" body inside
/// loses the part of its velocity that carries it out, and drifts back in at `inward` metres per second.
class BoundaryCushion : public engine::Behaviour {
  public:
    float inward = 2.0f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    static void describe(engine::Describe<BoundaryCushion>& d);

  private:
    void holdBack(engine::Collider& other);
};
