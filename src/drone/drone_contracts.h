#pragma once
// What a drone needs of its body and of its three kinds of strategy. A strategy receives the drone
// as its last argument on every call and keeps no reference to it in between.
#include "platform/engine_fwd.h"

class FlyingDroneScript;

/// The drone body on the drone's own object: ground contact and ground measurements, refreshed every
/// frame.
class FlyingDroneSpecificScript : public engine::Behaviour {
  public:
    /// The body touches ground.
    virtual bool OnGround() = 0;
    /// Distance to the ground below, +infinity when there is none.
    virtual float DistanceFromGround() = 0;
    /// World y of the ground below, +infinity when there is none.
    virtual float HeightOfGround() = 0;

    /// Measures the ground along the body's down axis from rayStartInt × yScaleInt below the pivot
    /// (above it when negative): on ground when something lies within rayLengthInt × yScaleInt; the
    /// distance to and height of the first hit at any range, +infinity each without one.
    void CastRayToGround(float rayStartInt, float rayLengthInt, float yScaleInt, bool& isOnGroundInt,
                         float& distFromGroundInt, float& heightOfGroundInt);

    /// The short ray of the last measurement and when it was cast, for a developer overlay to draw in
    /// green.
    struct GroundRay {
        engine::Vec3 from{0, 0, 0}, to{0, 0, 0};
        double time = -1;
    };
    const GroundRay& groundRay() const { return groundRay_; }

    static void describe(engine::Describe<FlyingDroneSpecificScript>& d);

  private:
    GroundRay groundRay_;
};

/// Turns the raw target of a mode into the point the drone actually flies to.
class DroneTargetStrategy {
  public:
    virtual ~DroneTargetStrategy() = default;
    /// Prepares the drone's waypoint fields when a mode adopts this strategy.
    virtual void DroneTargetInit(FlyingDroneScript& drone) = 0;
    /// The point to fly to, given the drone's transform and the raw target.
    virtual engine::Vec3 GetEffectiveTarget(engine::Transform& transform, const engine::Vec3& target,
                                            FlyingDroneScript& drone) = 0;
    /// Called when the drone has reached the waypoint object waypointReached.
    virtual void AdvanceWaypoints(engine::SceneObject* waypointReached, const engine::Vec3& target,
                                  FlyingDroneScript& drone) = 0;
};

/// Carries the drone toward its effective target while it adjusts its lateral position.
class DroneTravelStrategy {
  public:
    virtual ~DroneTravelStrategy() = default;
    /// Called when the drone starts a lateral journey.
    virtual void BeginLateralJourney(FlyingDroneScript& drone) = 0;
    /// One physics step of the journey: moves and turns the transform and returns its new position.
    virtual engine::Vec3 MoveToTargetLateralPos(engine::Transform& transform, const engine::Vec3& target,
                                                const engine::Vec3& eTarget, FlyingDroneScript& drone) = 0;
};

/// Adds the small vertical hovering motion of every physics step.
class DroneMotionStrategy {
  public:
    virtual ~DroneMotionStrategy() = default;
    /// The position to move to this step, from the nominal position.
    virtual engine::Vec3 AddRandomMotion(const engine::Vec3& nominalPos, float magnitude,
                                         float timeIncrement) = 0;
};
