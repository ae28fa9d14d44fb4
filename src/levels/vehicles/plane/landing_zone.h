#pragma once
// The landing zone on the far runway that completes level 9.
#include "platform/engine_fwd.h"

/// A trigger over the landing runway: the plane touching down in it no faster than `landingSpeed`
/// completes the level, once.
class LandingZone : public engine::Behaviour {
  public:
    float landingSpeed = 30.0f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    static void describe(engine::Describe<LandingZone>& d);

  private:
    void tryLanding(engine::Collider& other);
    bool landed = false;
};
