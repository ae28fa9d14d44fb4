/*
 * Sets engine pitch from speed and tyre volume from sideways slip on each unpaused frame, and
 * starts the crash sound when speed drops sharply since the last one. lastSpeed_ carries the speed
 * between frames.
 */
#include "levels/vehicles/vehicle_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

// A topSpeed of 0 or less gives topPitch. With the defaults, 12.5 m/s gives 0.7 + 1.3 * 0.5 =
// 1.35.
float VehicleSound::pitchAt(float speed) const {
    const float t = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 1.0f;
    return idlePitch + (topPitch - idlePitch) * t;
}

// Silent up to 2 m/s, 0.4 at 5 m/s and at most 0.8 from 8 m/s.
float VehicleSound::squealAt(float slip) {
    return std::clamp((slip - 2.0f) / 6.0f, 0.0f, 1.0f) * 0.8f;
}

void VehicleSound::onFrame() {
    const engine::RigidBody* body = object().getComponent<engine::RigidBody>();
    if (!body) return;
    // A paused game holds the sounds where they are (the audio pause does the rest).
    if (world().time().delta() <= 0) return;
    const engine::Vec3 v = body->velocity();
    const float speed = glm::length(v);
    if (engine::AudioSource* e = engine.get()) e->pitch = pitchAt(speed);
    if (engine::AudioSource* t = tyres.get()) {
        t->volume = squealAt(std::abs(glm::dot(v, transform().right())));
        // Play is called only when the source is not already playing, so a continuing slide does
        // not restart the squeal.
        if (t->volume > 0 && !t->isPlaying()) t->play();
    }
    if (engine::AudioSource* c = crash.get(); c && lastSpeed_ - speed > crashSpeedLoss && !c->isPlaying())
        c->play();
    lastSpeed_ = speed;
}

void VehicleSound::describe(engine::Describe<VehicleSound>& d) {
    d.field("engine", &VehicleSound::engine)
        .field("tyres", &VehicleSound::tyres)
        .field("crash", &VehicleSound::crash)
        .field("idlePitch", &VehicleSound::idlePitch)
        .field("topPitch", &VehicleSound::topPitch)
        .field("topSpeed", &VehicleSound::topSpeed)
        .field("crashSpeedLoss", &VehicleSound::crashSpeedLoss);
}

void registerVehicleSoundTypes(engine::Registry& registry) {
    registry.add<VehicleSound>("VehicleSound");
}
