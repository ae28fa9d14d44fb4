#pragma once
// A soldier's field of fire, switched off once the soldier is down.
#include "levels/player/health.h"

/// A soldier's field of fire: the zone on its own object (a shooting zone) switches itself off once
/// `guard` is down, so a fallen soldier drains nothing more.
class GuardPost : public engine::Behaviour {
  public:
    engine::Ref<Health> guard;

    void onFrame() override;
    static void describe(engine::Describe<GuardPost>& d);
};
