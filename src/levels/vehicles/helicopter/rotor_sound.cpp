/*
 * Each frame the rotor's speed becomes a share from 0 to 1 that scales the loop's volume and
 * pitch, and starts or stops it as the share leaves or reaches 0.
 */
#include "levels/vehicles/helicopter/rotor_sound.h"

#include <algorithm>

#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "platform/describe.h"

float RotorSound::shareAt(float speed) const {
    // A fullSpeed of 0 or less gives the full share at any speed and avoids a division by zero.
    return fullSpeed > 0 ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 1.0f;
}

void RotorSound::onFirstFrame() {
    // References already set are kept; only empty ones are looked up.
    if (!rotor) rotor = getComponent<HeliRotorController>();
    if (!sound) sound = getComponent<engine::AudioSource>();
}

void RotorSound::onFrame() {
    engine::AudioSource* s = sound.get();
    const HeliRotorController* r = rotor.get();
    if (!s || !r) return;
    const float share = shareAt(r->RotarSpeed());
    s->volume = fullVolume * share;
    // With the defaults, speed 500 gives share 0.5, volume 0.3 and pitch 0.9.
    s->pitch = idlePitch + (topPitch - idlePitch) * share;
    if (share > 0 && !s->isPlaying()) s->play();
    if (share <= 0 && s->isPlaying()) s->stop();
}

void RotorSound::describe(engine::Describe<RotorSound>& d) {
    d.field("rotor", &RotorSound::rotor)
        .field("sound", &RotorSound::sound)
        .field("fullSpeed", &RotorSound::fullSpeed)
        .field("fullVolume", &RotorSound::fullVolume)
        .field("idlePitch", &RotorSound::idlePitch)
        .field("topPitch", &RotorSound::topPitch);
}
