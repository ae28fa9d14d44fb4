/*
 * Shows a burst at the muzzle and a puff at the point hit. Each emitter is built on first use and
 * kept in a member reference; later shots move it, turn it and fire it again, so they need no new
 * scene object.
 */
#include "levels/player/shot_effects.h"

#include <cmath>

#include "platform/engine.h"

namespace {

engine::ParticleEmitter* make(engine::World& world, const char* name, engine::ParticleLook look) {
    engine::SceneObject* o = world.createObject(name);
    auto* e = o->addComponent<engine::ParticleEmitter>();
    e->look = look;
    // With this off and a rate of 0, the emitter waits for emit() instead of giving out particles
    // by itself.
    e->burstOnEnable = false;
    e->rate = 0;
    return e;
}

void aim(engine::ParticleEmitter& e, const engine::Vec3& at, const engine::Vec3& direction) {
    e.transform().setPosition(at);
    // Too short to normalise: the emitter has moved but keeps its earlier rotation.
    if (glm::length(direction) < 1e-4f) return;
    const engine::Vec3 d = glm::normalize(direction);
    // Straight up or down (a shot into the ground) the usual up is no use for turning it.
    const engine::Vec3 up = std::abs(d.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    e.transform().setRotation(engine::math::lookRotation(d, up));
}

}  // namespace

void ShotEffects::flash(engine::World& world, const engine::Vec3& muzzle, const engine::Vec3& direction) {
    if (!muzzle_) {
        engine::ParticleEmitter* e = make(world, "MuzzleBurst", engine::ParticleLook::Flame);
        e->burst = 6;
        e->lifetime = 0.09f;
        e->speed = 6;
        e->spread = 12;
        e->sizeStart = 0.28f;
        e->sizeEnd = 0.12f;
        e->colorStart = engine::Vec4(1, 0.8f, 0.35f, 1);
        // Alpha ends at 0, so the flame fades out over its 0.09 s instead of vanishing at once.
        e->colorEnd = engine::Vec4(1, 0.45f, 0.1f, 0);
        muzzle_ = engine::Ref<engine::ParticleEmitter>(e);
    }
    engine::ParticleEmitter* e = muzzle_.get();
    if (!e) return;
    aim(*e, muzzle, direction);
    e->emit();
}

void ShotEffects::impact(engine::World& world, const engine::Vec3& point, const engine::Vec3& normal) {
    if (!impact_) {
        engine::ParticleEmitter* e = make(world, "ImpactPuff", engine::ParticleLook::Puff);
        e->burst = 10;
        e->lifetime = 0.8f;
        e->speed = 2.5f;
        e->spread = 50;
        e->drag = 2.5f;
        e->gravity = 0.2f;
        e->sizeStart = 0.3f;
        // The puff spreads from 0.3 to 1.3 as it fades, where the flash shrinks.
        e->sizeEnd = 1.3f;
        e->colorStart = engine::Vec4(0.72f, 0.68f, 0.6f, 0.85f);
        e->colorEnd = engine::Vec4(0.65f, 0.62f, 0.58f, 0);
        impact_ = engine::Ref<engine::ParticleEmitter>(e);
    }
    engine::ParticleEmitter* e = impact_.get();
    if (!e) return;
    // Starts 0.05 off the surface along the normal: a hit on flat ground at height 2 puffs from
    // 2.05.
    aim(*e, point + normal * 0.05f, normal);
    e->emit();
}
