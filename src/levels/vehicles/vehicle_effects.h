#pragma once
// What a vehicle throws up as it moves: exhaust and dust behind a car, spray at a ship's bow and foam
// in its wake, skid marks where the tyres slide or lock, sparks on a hard hit, and the dust a
// helicopter's rotor blows up near the ground. Each is an optional particle emitter the vehicle's
// scene places; this drives their rates from the body's motion.
#include <vector>

#include "platform/engine_fwd.h"

class VehicleEffects : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleEmitter> exhaust;
    engine::Ref<engine::ParticleEmitter> dust;
    std::vector<engine::Ref<engine::ParticleEmitter>> spray;
    engine::Ref<engine::ParticleEmitter> foam;
    std::vector<engine::Ref<engine::ParticleEmitter>> skidMarks;
    engine::Ref<engine::ParticleEmitter> sparks;
    engine::Ref<engine::ParticleEmitter> downwash;
    /// Metres per second at which the speed-driven effects are at their full rate.
    float topSpeed = 25.0f;
    /// Particles a second of the exhaust at rest and at full speed.
    float exhaustIdleRate = 6.0f;
    float exhaustFullRate = 30.0f;
    /// Particles a second at full speed of the dust, the spray and the foam.
    float dustFullRate = 40.0f;
    float sprayFullRate = 60.0f;
    float foamFullRate = 30.0f;
    /// A sideways slide of this many metres per second, or slowing by this many metres per second each
    /// second above `skidMinSpeed`, leaves skid marks, one every `markSpacing` metres.
    float skidSlip = 3.0f;
    float skidBraking = 6.0f;
    float skidMinSpeed = 4.0f;
    float markSpacing = 0.12f;
    /// Metres per second lost within one frame that throw sparks.
    float hitSpeedLoss = 4.0f;
    /// The rotor raises dust from ground within this many metres below it, at up to `downwashRate`.
    float downwashHeight = 14.0f;
    float downwashRate = 70.0f;

    /// Share of the full rate at `speed`: 0 at rest, 1 at `topSpeed` and above.
    float speedShare(float speed) const;
    /// Whether a slide of `slip` m/s sideways or a slowing of `braking` m/s² at `speed` marks the road.
    bool skidding(float speed, float slip, float braking) const;
    /// Marks a second that keep a trail unbroken at `speed`.
    float markRate(float speed) const;

    void onFrame() override;

    static void describe(engine::Describe<VehicleEffects>& d);

  private:
    void driveDownwash();
    float lastSpeed_ = -1.0f;
};

/// Registers VehicleEffects.
void registerVehicleEffectsTypes(engine::Registry& registry);
