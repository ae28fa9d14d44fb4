/*
 * Leans a child model according to the drone's movement over its last three physics steps. Each
 * step shifts the position and yaw samples, derives an axis and an angle from them and eases the
 * model's local rotation toward that lean. After the frame update the drone's own pitch and roll
 * are removed, so the lean shows only in the model.
 */
#include "drone/drone_tilt.h"

#include <array>

#include "drone/geometry.h"
#include "platform/describe.h"

using engine::Quat;
using engine::Vec3;

namespace {

// The numbers must match the TiltMode enumerators.
constexpr std::array<engine::EnumEntry, 3> kTiltMode{{{"Acceleration", 0}, {"Velocity", 1}, {"Bank", 2}}};

}  // namespace

std::span<const engine::EnumEntry> enumEntries(TiltMode*) {
    return kTiltMode;
}

// Copies run oldest first; the reverse order would spread the newest sample over all three. Height
// is dropped, so pure climbing causes no lean. The valid flags move along with the samples, so
// p1valid turns true on the third call.
void DroneTiltScript::shiftSamples() {
    p1 = p2;
    yaw1 = yaw2;
    p1valid = p2valid;
    p2 = p3;
    yaw2 = yaw3;
    p2valid = p3valid;
    const Vec3 here = transform().position();
    p3 = Vec3(here.x, 0, here.z);
    yaw3 = transform().localYaw();
    p3valid = true;
}

void DroneTiltScript::onPhysicsStep() {
    shiftSamples();
    if (!(p1valid && p2valid && p3valid)) return;

    accelDirWorld = p3 - p1;
    Vec3 local = transform().inverseTransformDirection(accelDirWorld);
    local.y = 0;
    accelDir = engine::math::normalizeOrZero(local);
    p2projected = GeometryClass::ClosestPointOnLine(p1, p3, p2, true);
    // Compares the later stretch with the earlier one: samples at 0, 1 and 3 m on a line give 2 -
    // 1 = 1, steady speed gives 0, and braking gives a negative value that reverses the lean.
    accelMag = glm::distance(p2projected, p3) - glm::distance(p1, p2projected);
    // This is the distance over two steps, not a speed per second: 5 m/s at 0.02 s steps gives
    // 0.2, which the default factor 50 turns into 10 degrees.
    velocMag = glm::distance(p3, p1);
    bankMag = engine::math::deltaAngle(yaw2, yaw1);
    // The axis is horizontal and at right angles to the travel, so a positive angle tips the
    // model's top toward it; Bank rolls about local z instead.
    tiltAxis = tiltMode == TiltMode::Bank ? Vec3(0, 0, 1) : Vec3(accelDir.z, 0, -accelDir.x);
    switch (tiltMode) {
        case TiltMode::Acceleration:
            tiltAngle = accelMag * tiltAccelFactor;
            break;
        case TiltMode::Velocity:
            tiltAngle = velocMag * tiltVelocFactor;
            break;
        case TiltMode::Bank:
            tiltAngle = bankMag * bankFactor;
            break;
    }

    engine::SceneObject* model = assembly.get();
    if (!model) return;
    // A zero axis is no rotation: a drone that has not moved sideways eases back to level.
    const float axisLength = glm::length(tiltAxis);
    const Quat lean =
        axisLength > 0 ? glm::angleAxis(glm::radians(tiltAngle), tiltAxis / axisLength) : Quat(1, 0, 0, 0);
    engine::Transform& t = model->transform();
    // Starting from the current rotation makes this a gradual approach: a 0.02 s step at
    // timeFactor 0.5 covers 0.01 of what remains.
    t.setLocalRotation(glm::slerp(t.localRotation(), lean, time().physicsDelta() * timeFactor));
}

void DroneTiltScript::onAfterFrame() {
    const engine::Quat q = transform().localRotation();
    // Already upright: nothing to write (and no pose change for the physics to follow).
    if (q.x == 0 && q.z == 0) return;
    transform().setLocalEulerAngles(Vec3(0, transform().localYaw(), 0));
}

void DroneTiltScript::describe(engine::Describe<DroneTiltScript>& d) {
    d.field("tiltMode", &DroneTiltScript::tiltMode)
        .field("tiltAccelFactor", &DroneTiltScript::tiltAccelFactor)
        .field("tiltVelocFactor", &DroneTiltScript::tiltVelocFactor)
        .field("bankFactor", &DroneTiltScript::bankFactor)
        .field("timeFactor", &DroneTiltScript::timeFactor)
        .field("assembly", &DroneTiltScript::assembly)
        .field("p1", &DroneTiltScript::p1)
        .field("p2", &DroneTiltScript::p2)
        .field("p3", &DroneTiltScript::p3)
        .field("yaw1", &DroneTiltScript::yaw1)
        .field("yaw2", &DroneTiltScript::yaw2)
        .field("yaw3", &DroneTiltScript::yaw3)
        .field("p1valid", &DroneTiltScript::p1valid)
        .field("p2valid", &DroneTiltScript::p2valid)
        .field("p3valid", &DroneTiltScript::p3valid)
        .field("p2projected", &DroneTiltScript::p2projected)
        .field("accelDir", &DroneTiltScript::accelDir)
        .field("accelDirWorld", &DroneTiltScript::accelDirWorld)
        .field("tiltAxis", &DroneTiltScript::tiltAxis)
        .field("accelMag", &DroneTiltScript::accelMag)
        .field("velocMag", &DroneTiltScript::velocMag)
        .field("bankMag", &DroneTiltScript::bankMag)
        .field("tiltAngle", &DroneTiltScript::tiltAngle);
}
