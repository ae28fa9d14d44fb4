#pragma once
// The rotor's sound: a loop whose loudness and pitch follow the rotor's speed, silent while it stands.
#include "platform/engine.h"

class HeliRotorController;

class RotorSound : public engine::Behaviour {
  public:
    /// The rotor and the loop; by default those on its own object.
    engine::Ref<HeliRotorController> rotor;
    engine::Ref<engine::AudioSource> sound;
    /// The rotor speed (degrees a second) at which the sound is full; the engine's hover gives about it.
    float fullSpeed = 1000;
    float fullVolume = 0.6f;
    /// The loop's pitch as the rotor starts turning and at full speed.
    float idlePitch = 0.6f;
    float topPitch = 1.2f;

    /// The share of the full sound at rotor speed `speed` (0 standing, 1 at `fullSpeed` and above).
    float shareAt(float speed) const;

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<RotorSound>& d);
};
