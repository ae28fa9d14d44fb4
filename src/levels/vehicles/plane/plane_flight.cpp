#include "levels/vehicles/plane/plane_flight.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"
#include "platform/input.h"

namespace {

float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

void PlaneFlight::onPhysicsStep() {
    const float dt = time().physicsDelta();
    engine::Transform& t = transform();
    if (!headingRead) {
        heading = t.eulerAngles().y;
        headingRead = true;
    }
    const float throttle = std::clamp(input::axis(world(), throttleAxis), -1.0f, 1.0f);
    const float pitchInput = std::clamp(input::axis(world(), pitchAxis), -1.0f, 1.0f);
    const float rollInput = std::clamp(input::axis(world(), rollAxis), -1.0f, 1.0f);

    speed = std::clamp(speed + (throttle * acceleration - drag * speed) * dt, 0.0f, maxSpeed);
    const bool flying = speed >= takeOffSpeed;
    // Without input the plane levels its wings and its nose by itself, as arcade planes do.
    bank = rollInput != 0 ? std::clamp(bank + rollInput * rollRate * dt, -maxBank, maxBank)
                          : approach(bank, 0, rollRate * 0.5f * dt);
    pitch = pitchInput != 0 ? std::clamp(pitch + pitchInput * pitchRate * dt, -maxPitch, maxPitch)
                            : approach(pitch, 0, pitchRate * 0.5f * dt);
    if (!flying && onGround()) {
        pitch = std::min(pitch, 0.0f);
        bank = 0;
    }
    heading += turnRate * std::sin(glm::radians(bank)) * dt;

    // Euler pitch is positive nose down, roll positive banks left.
    t.setEulerAngles(engine::Vec3(-pitch, heading, -bank));
    engine::Vec3 p = t.position() + t.forward() * speed * dt;
    if (!flying) p.y -= stallSink * (1.0f - speed / takeOffSpeed) * dt;
    p.y = std::max(p.y, groundHeight);
    t.setPosition(p);
}

bool PlaneFlight::onGround() const {
    return transform().position().y <= groundHeight + 0.01f;
}

void PlaneFlight::describe(engine::Describe<PlaneFlight>& d) {
    d.field("throttleAxis", &PlaneFlight::throttleAxis)
        .field("pitchAxis", &PlaneFlight::pitchAxis)
        .field("rollAxis", &PlaneFlight::rollAxis)
        .field("maxSpeed", &PlaneFlight::maxSpeed)
        .field("acceleration", &PlaneFlight::acceleration)
        .field("drag", &PlaneFlight::drag)
        .field("takeOffSpeed", &PlaneFlight::takeOffSpeed)
        .field("stallSink", &PlaneFlight::stallSink)
        .field("pitchRate", &PlaneFlight::pitchRate)
        .field("rollRate", &PlaneFlight::rollRate)
        .field("turnRate", &PlaneFlight::turnRate)
        .field("maxBank", &PlaneFlight::maxBank)
        .field("maxPitch", &PlaneFlight::maxPitch)
        .field("groundHeight", &PlaneFlight::groundHeight)
        .field("speed", &PlaneFlight::speed)
        .field("pitch", &PlaneFlight::pitch)
        .field("bank", &PlaneFlight::bank)
        .field("heading", &PlaneFlight::heading);
}
