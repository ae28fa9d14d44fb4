#include "drone/travel_strategies.h"

#include <array>
#include <cmath>

#include "drone/flying_drone.h"
#include "drone/geometry.h"

using engine::Transform;
using engine::Vec3;

namespace {

constexpr std::array<engine::EnumEntry, 2> kMoveState{{{"turn", 0}, {"move", 1}}};

// Yaw the transform would have when looking straight at `target`, leaving the transform as it was.
float yawTowards(Transform& transform, const Vec3& target) {
    const engine::Quat before = transform.localRotation();
    transform.lookAt(target);
    const float yaw = transform.localEulerAngles().y;
    transform.setLocalRotation(before);
    return yaw;
}

// Shared by the direct and the turn-then-move travel: only the yaw turns, pitch and roll stay.
void turningStep(Transform& transform, const Vec3& target, FlyingDroneScript& drone) {
    const Vec3 e = transform.localEulerAngles();
    const float yawStar = yawTowards(transform, target);
    drone.journeyFracRotate += drone.journeyDeltaRotate;
    const float yaw = engine::math::lerpAngle(e.y, yawStar, GeometryClass::MapToCurve(drone.journeyFracRotate));
    transform.setLocalEulerAngles(Vec3(e.x, yaw, e.z));
}

Vec3 linearStep(Transform& transform, const Vec3& eTarget, FlyingDroneScript& drone) {
    drone.journeyFracHoriz += drone.journeyDeltaHoriz;
    transform.setPosition(
        engine::math::lerp(transform.position(), eTarget, GeometryClass::MapToCurve(drone.journeyFracHoriz)));
    return transform.position();
}

}  // namespace

std::span<const engine::EnumEntry> enumEntries(MoveState*) { return kMoveState; }

void DroneTravelDirect::BeginLateralJourney(FlyingDroneScript& drone) { drone.ResetJourney(); }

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
    const Vec3 e = transform.localEulerAngles();
    const float yawStar = yawTowards(transform, target);
    const float yaw = engine::math::smoothDampAngle(e.y, yawStar, drone.smoothVelocityf, drone.smoothTimeRotate,
                                                    drone.smoothMaxSpeedRotate, dt);
    transform.setLocalEulerAngles(Vec3(e.x, yaw, e.z));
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

Vec3 DroneMotionNone::AddRandomMotion(const Vec3& nominalPos, float, float) { return nominalPos; }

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
