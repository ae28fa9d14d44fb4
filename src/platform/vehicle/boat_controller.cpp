/*
 * Floats, pushes and steers a boat by adding forces and torques to its rigid body in each physics
 * step. It reuses the car's pedal and steering logic but replaces drive(), so no wheels are
 * simulated. Everything the water does is scaled by how much of the hull is under the surface.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/describe.h"
#include "platform/vehicle.h"

namespace vehicle {

void BoatController::describe(engine::Describe<BoatController>& d) {
    d.inherit<VehicleController>()
        .field("thrust", &BoatController::thrust)
        .field("turnRate", &BoatController::turnRate)
        .field("draft", &BoatController::draft)
        .field("buoyancy", &BoatController::buoyancy)
        .field("waterDrag", &BoatController::waterDrag)
        .field("lateralDrag", &BoatController::lateralDrag)
        .field("heaveDrag", &BoatController::heaveDrag)
        .field("turnDrag", &BoatController::turnDrag)
        .field("uprightStrength", &BoatController::uprightStrength)
        .field("waterLevel", &BoatController::waterLevel);
}

float BoatController::surface() const {
    // The lookup is cached; while the reference is empty, each call searches again.
    if (!water_) water_ = engine::Ref<engine::SceneObject>(world().findWithTag("Water"));
    engine::SceneObject* water = water_.get();
    return water ? water->transform().position().y : waterLevel;
}

void BoatController::drive(float dt) {
    using engine::ForceMode;
    using engine::Vec3;
    engine::RigidBody* rb = body();
    if (!rb || rb->isKinematic() || !(dt > 0)) return;
    turnWheels(dt);

    const Vec3 pos = rb->position();
    const engine::Quat q = rb->rotation();
    const Vec3 forward = q * Vec3(0, 0, 1), right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0);
    const float depth = surface() - (pos.y - draft);
    // Goes from 0 with the keel at the surface to 1 when fully under. With draft 0.5 and the
    // body's centre at the surface, depth is 0.5 and immersion 0.5, where a buoyancy of 2 exactly
    // cancels gravity.
    const float immersion = std::clamp(depth / (2 * std::max(draft, 0.01f)), 0.0f, 1.0f);
    if (immersion <= 0) return;  // out of the water only gravity acts

    const float g = -engine::Physics::gravity(world()).y;
    rb->addForce(Vec3(0, buoyancy * g * immersion, 0), ForceMode::Acceleration);

    const Vec3 v = rb->velocity();
    const float along = glm::dot(v, forward), across = glm::dot(v, right);
    const Pedals p = pedals(along, thrust);
    rb->addForce(forward * (p.engine * immersion));
    // Braking only adds drag along the hull: at full brake the factor rises from 0.35 to 1.85.
    const Vec3 drag = forward * (along * (waterDrag + 1.5f * p.brake)) + right * (across * lateralDrag) +
                      Vec3(0, v.y * heaveDrag, 0);
    rb->addForce(-drag * immersion, ForceMode::Acceleration);

    // The rudder turns the hull only as fast as water flows past it.
    const float rudder = maxSteerAngle > 0 ? steerAngle() / maxSteerAngle : 0.0f;
    // Negative when moving backwards, so the rudder then turns the hull the other way.
    const float flow = std::clamp(along / 3.0f, -1.0f, 1.0f);
    const float wantedYawRate = rudder * turnRate * engine::math::kDeg2Rad * flow;
    const Vec3 w = rb->angularVelocity();
    const Vec3 yaw(0, (wantedYawRate - w.y) * turnDrag, 0);
    // The cross product is the axis that tips the hull's up back to the world's, growing with the
    // sine of the tilt: at 30 degrees it gives 0.5 * 8 = 4.
    const Vec3 steady = -Vec3(w.x, 0, w.z) * turnDrag + glm::cross(up, Vec3(0, 1, 0)) * uprightStrength;
    rb->addTorque((yaw + steady) * immersion, ForceMode::Acceleration);
}

}  // namespace vehicle
