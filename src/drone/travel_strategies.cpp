#include "drone/travel_strategies.h"

#include <array>
#include <cmath>

#include "drone/flying_drone.h"
#include "drone/geometry.h"
#include "platform/engine.h"

using engine::Transform;
using engine::Vec3;

namespace {

constexpr std::array<engine::EnumEntry, 2> kMoveState{{{"turn", 0}, {"move", 1}}};

// The yaw in degrees, as the local Euler angles give it, of a rotation that turns about y alone; false
// for one that also pitches or rolls. Patrolling drones fly upright, so their steps take this road.
bool pureYaw(const Transform& transform, float& yaw) {
    const engine::Quat& q = transform.localRotation();
    if (q.x != 0 || q.z != 0) return false;
    yaw = transform.localYaw();
    return true;
}

// Yaw the transform would have when looking straight at `target`: the heading of the direction to it
// for a root transform, else the transform turned and read back, as before.
float yawTowards(Transform& transform, const Vec3& target) {
    if (!transform.parent()) {
        float yaw = 0;
        if (engine::math::headingTowards(target - transform.localPosition(), yaw)) return yaw;
    }
    const engine::Quat before = transform.localRotation();
    transform.lookAt(target);
    const float yaw = transform.localEulerAngles().y;
    transform.setLocalRotation(before);
    return yaw;
}

// The local Euler angles' (pitch, roll) and yaw, and how to write back a new yaw with pitch and roll
// kept: a pure turn about y is written as one, any other rotation through its Euler angles.
struct Attitude {
    Vec3 euler{0, 0, 0};
    bool upright = false;

    explicit Attitude(const Transform& transform) {
        upright = pureYaw(transform, euler.y);
        if (!upright) euler = transform.localEulerAngles();
    }
    void writeYaw(Transform& transform, float yaw) const {
        if (upright)
            transform.setLocalRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
        else
            transform.setLocalEulerAngles(Vec3(euler.x, yaw, euler.z));
    }
};

// Shared by the direct and the turn-then-move travel: only the yaw turns, pitch and roll stay.
void turningStep(Transform& transform, const Vec3& target, FlyingDroneScript& drone) {
    const Attitude e(transform);
    const float yawStar = yawTowards(transform, target);
    drone.journeyFracRotate += drone.journeyDeltaRotate;
    e.writeYaw(transform, engine::math::lerpAngle(e.euler.y, yawStar,
                                                  GeometryClass::MapToCurve(drone.journeyFracRotate)));
}

Vec3 linearStep(Transform& transform, const Vec3& eTarget, FlyingDroneScript& drone) {
    drone.journeyFracHoriz += drone.journeyDeltaHoriz;
    transform.setPosition(
        engine::math::lerp(transform.position(), eTarget, GeometryClass::MapToCurve(drone.journeyFracHoriz)));
    return transform.position();
}

}  // namespace

std::span<const engine::EnumEntry> enumEntries(MoveState*) {
    return kMoveState;
}

void DroneTravelDirect::BeginLateralJourney(FlyingDroneScript& drone) {
    drone.ResetJourney();
}

Vec3 DroneTravelDirect::MoveToTargetLateralPos(Transform& transform, const Vec3& target, const Vec3& eTarget,
                                               FlyingDroneScript& drone) {
    linearStep(transform, eTarget, drone);
    turningStep(transform, target, drone);
    return transform.position();
}

void DroneTravelIncremental::BeginLateralJourney(FlyingDroneScript&) {}

Vec3 DroneTravelIncremental::MoveToTargetLateralPos(Transform& transform, const Vec3& target,
                                                    const Vec3& eTarget, FlyingDroneScript& drone) {
    const float dt = drone.time().physicsDelta();
    transform.setPosition(engine::math::smoothDamp(transform.position(), eTarget, drone.smoothVelocity,
                                                   drone.smoothTime, drone.smoothMaxSpeed, dt));
    const Attitude e(transform);
    const float yawStar = yawTowards(transform, target);
    e.writeYaw(transform,
               engine::math::smoothDampAngle(e.euler.y, yawStar, drone.smoothVelocityf,
                                             drone.smoothTimeRotate, drone.smoothMaxSpeedRotate, dt));
    return transform.position();
}

void DroneTravelTurnThenMove::BeginLateralJourney(FlyingDroneScript& drone) {
    mvState = MoveState::turn;
    drone.ResetJourney();
}

Vec3 DroneTravelTurnThenMove::MoveToTargetLateralPos(Transform& transform, const Vec3& target,
                                                     const Vec3& eTarget, FlyingDroneScript& drone) {
    if (mvState == MoveState::move) return linearStep(transform, eTarget, drone);
    if (GeometryClass::DotToTarget2D(transform, target) < drone.dotTolerance) {
        turningStep(transform, target, drone);
        return transform.position();
    }
    mvState = MoveState::move;
    drone.ResetJourney();
    return transform.position();
}

Vec3 DroneMotionNone::AddRandomMotion(const Vec3& nominalPos, float, float) {
    return nominalPos;
}

Vec3 DroneMotionSimple::AddRandomMotion(const Vec3& nominalPos, float magnitude, float timeIncrement) {
    thisDelta += incrSign * timeIncrement;
    const Vec3 result = nominalPos + Vec3(0, thisDelta, 0);
    if (incrSign * thisDelta > magnitude) incrSign = -incrSign;
    return result;
}

Vec3 DroneMotionSinusoidal::AddRandomMotion(const Vec3& nominalPos, float magnitude, float timeIncrement) {
    thisDelta = std::sin(timeCounter) * magnitude - lastDelta;
    const Vec3 result = nominalPos + Vec3(0, thisDelta, 0);
    lastDelta = thisDelta;
    timeCounter += timeIncrement;
    if (timeCounter > maxRadians) timeCounter -= maxRadians;
    return result;
}
