#pragma once
// What a shot shows besides its sound: a burst of flame and smoke at the muzzle and a puff of dust
// and chips where it strikes. The two emitters are made the first time they are needed.
#include "platform/engine_fwd.h"

class ShotEffects {
  public:
    /// Flame and a wisp of smoke at `muzzle`, thrown along `direction`.
    void flash(engine::World& world, const engine::Vec3& muzzle, const engine::Vec3& direction);
    /// Dust and chips thrown off the surface at `point`, along its `normal`.
    void impact(engine::World& world, const engine::Vec3& point, const engine::Vec3& normal);

  private:
    engine::Ref<engine::ParticleEmitter> muzzle_;
    engine::Ref<engine::ParticleEmitter> impact_;
};
