/*
 * Chooses the point a drone steers for, given the raw target and the drone's waypoints. The three
 * classes share one contract: an init, a query for the effective target, and an advance once a
 * waypoint is reached. They hold no state; the waypoints and the height above them live in the
 * FlyingDroneScript passed in.
 */
#pragma once
// Target strategies: fly straight at the raw target, at the patrol waypoint, or along the edges of
// the waypoint graph toward a freely moving followee.
#include "drone/drone_contracts.h"

class DroneTargetDirect : public DroneTargetStrategy {
  public:
    void DroneTargetInit(FlyingDroneScript& drone) override;
    engine::Vec3 GetEffectiveTarget(engine::Transform& transform, const engine::Vec3& target,
                                    FlyingDroneScript& drone) override;
    void AdvanceWaypoints(engine::SceneObject* waypointReached, const engine::Vec3& target,
                          FlyingDroneScript& drone) override;
};

class DroneTargetWaypoint : public DroneTargetStrategy {
  public:
    void DroneTargetInit(FlyingDroneScript& drone) override;
    // Ignores `target`. With no nextWaypoint it returns the transform's own position, so the drone
    // holds still.
    engine::Vec3 GetEffectiveTarget(engine::Transform& transform, const engine::Vec3& target,
                                    FlyingDroneScript& drone) override;
    void AdvanceWaypoints(engine::SceneObject* waypointReached, const engine::Vec3& target,
                          FlyingDroneScript& drone) override;
};

class DroneTargetConstrained : public DroneTargetStrategy {
  public:
    void DroneTargetInit(FlyingDroneScript& drone) override;
    // Normally gives the point nearest the target on the prevWaypoint to nextWaypoint edge. It
    // gives one of those two waypoints when the target is within 1 unit of it, or when another
    // edge leaving it passes closer to the target.
    engine::Vec3 GetEffectiveTarget(engine::Transform& transform, const engine::Vec3& target,
                                    FlyingDroneScript& drone) override;
    // The waypoint reached becomes prevWaypoint, and its neighbour nearest the target becomes
    // nextWaypoint.
    void AdvanceWaypoints(engine::SceneObject* waypointReached, const engine::Vec3& target,
                          FlyingDroneScript& drone) override;
};
