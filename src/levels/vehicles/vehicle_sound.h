#pragma once
// A vehicle's sounds: the engine loop's pitch follows the speed, the tyres squeal as the body slides
// sideways, and a sudden loss of speed (a collision) plays the crash.
#include "platform/engine_fwd.h"

class VehicleSound : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> engine;
    engine::Ref<engine::AudioSource> tyres;
    engine::Ref<engine::AudioSource> crash;
    /// The engine's pitch at rest and at `topSpeed` metres per second and above.
    float idlePitch = 0.7f;
    float topPitch = 2.0f;
    float topSpeed = 25.0f;
    /// Metres per second of speed lost within one frame that count as a collision.
    float crashSpeedLoss = 5.0f;

    /// The engine's pitch at `speed`.
    float pitchAt(float speed) const;
    /// The tyres' volume for a sideways slide of `slip` metres per second.
    static float squealAt(float slip);

    void onFrame() override;

    static void describe(engine::Describe<VehicleSound>& d);

  private:
    float lastSpeed_ = 0;
};

/// Registers VehicleSound.
void registerVehicleSoundTypes(engine::Registry& registry);
