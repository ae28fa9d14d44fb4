/*
 * Turns the rigid body's motion into particle rates once per unpaused frame, and sets the rotor
 * dust from the height above the ground. onFrame derives speed, sideways slip and deceleration
 * from the velocity and feeds them to the small formulas speedShare, skidding and markRate. The
 * speed is kept in lastSpeed_ at the end of the frame, so braking and hard hits are differences
 * between two successive measurements. Emitters that are not set are skipped.
 */
#include "levels/vehicles/vehicle_effects.h"

#include <algorithm>
#include <cmath>

#include "levels/vehicles/ground_below.h"
#include "platform/describe.h"
#include "platform/engine.h"

namespace {

void setRate(engine::ParticleEmitter* e, float rate) {
    if (e) e->rate = std::max(rate, 0.0f);
}

}  // namespace

float VehicleEffects::speedShare(float speed) const {
    return topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
}

// Both limits are strict: at 10 m/s with the defaults, a slip of exactly 3 leaves no mark.
bool VehicleEffects::skidding(float speed, float slip, float braking) const {
    if (speed < skidMinSpeed) return false;
    return slip > skidSlip || braking > skidBraking;
}

// At 12 m/s with a spacing of 0.12 m this is 100 marks a second.
float VehicleEffects::markRate(float speed) const {
    return markSpacing > 0 ? speed / markSpacing : 0.0f;
}

void VehicleEffects::onFrame() {
    const float dt = world().time().delta();
    // A paused game holds every effect where it is.
    if (dt <= 0) return;
    // Runs before the body check because it needs only the object's position, not its velocity.
    driveDownwash();
    const engine::RigidBody* body = object().getComponent<engine::RigidBody>();
    if (!body) return;
    const engine::Vec3 v = body->velocity();
    const float speed = glm::length(v);
    const float share = speedShare(speed);
    setRate(exhaust.get(), exhaustIdleRate + (exhaustFullRate - exhaustIdleRate) * share);
    // Squaring the share holds the dust back at low speed: half of topSpeed gives 40 * 0.25 = 10 a
    // second, not 20.
    setRate(dust.get(), dustFullRate * share * share);
    for (const auto& s : spray) setRate(s.get(), sprayFullRate * share);
    setRate(foam.get(), foamFullRate * share);
    const float slip = std::abs(glm::dot(v, transform().right()));
    // lastSpeed_ starts at -1, which means no earlier measurement, so the first frame counts as no
    // braking. Later, 20 to 19.8 m/s in 0.02 s gives 10 m/s².
    const float braking = lastSpeed_ >= 0 ? (lastSpeed_ - speed) / dt : 0.0f;
    const bool marking = skidding(speed, slip, braking);
    for (const auto& mark : skidMarks)
        if (engine::ParticleEmitter* m = mark.get()) {
            m->emitting = marking;
            m->rate = markRate(speed);
        }
    if (engine::ParticleEmitter* s = sparks.get(); s && lastSpeed_ - speed > hitSpeedLoss) s->emit();
    lastSpeed_ = speed;
}

void VehicleEffects::driveDownwash() {
    engine::ParticleEmitter* d = downwash.get();
    if (!d) return;
    const std::optional<engine::RaycastHit> below = groundBelow(world(), object(), downwashHeight);
    // Without ground in reach the rate has to be cleared, or the emitter would keep the last one
    // set.
    if (!below) {
        d->rate = 0;
        return;
    }
    const float height = transform().position().y - below->point.y;
    // Sitting on the ground the rotor is idle or just starting; the dust rises once it lifts off.
    const float lift = std::clamp((height - 1.5f) / 1.5f, 0.0f, 1.0f);
    d->transform().setPosition(below->point + engine::Vec3(0, 0.2f, 0));
    // Lift grows from 0 at 1.5 m to 1 at 3 m, while the last factor fades the dust out towards
    // downwashHeight. At 7 m with the defaults that is 70 * 1 * 0.5 = 35 a second.
    d->rate = downwashRate * lift * (1.0f - std::clamp(height / downwashHeight, 0.0f, 1.0f));
}

void VehicleEffects::describe(engine::Describe<VehicleEffects>& d) {
    d.field("exhaust", &VehicleEffects::exhaust)
        .field("dust", &VehicleEffects::dust)
        .field("spray", &VehicleEffects::spray)
        .field("foam", &VehicleEffects::foam)
        .field("skidMarks", &VehicleEffects::skidMarks)
        .field("sparks", &VehicleEffects::sparks)
        .field("downwash", &VehicleEffects::downwash)
        .field("topSpeed", &VehicleEffects::topSpeed)
        .field("exhaustIdleRate", &VehicleEffects::exhaustIdleRate)
        .field("exhaustFullRate", &VehicleEffects::exhaustFullRate)
        .field("dustFullRate", &VehicleEffects::dustFullRate)
        .field("sprayFullRate", &VehicleEffects::sprayFullRate)
        .field("foamFullRate", &VehicleEffects::foamFullRate)
        .field("skidSlip", &VehicleEffects::skidSlip)
        .field("skidBraking", &VehicleEffects::skidBraking)
        .field("skidMinSpeed", &VehicleEffects::skidMinSpeed)
        .field("markSpacing", &VehicleEffects::markSpacing)
        .field("hitSpeedLoss", &VehicleEffects::hitSpeedLoss)
        .field("downwashHeight", &VehicleEffects::downwashHeight)
        .field("downwashRate", &VehicleEffects::downwashRate);
}

void registerVehicleEffectsTypes(engine::Registry& registry) {
    registry.add<VehicleEffects>("VehicleEffects");
}
