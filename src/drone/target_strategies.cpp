#include "drone/target_strategies.h"

#include <limits>

#include "drone/drone_waypoint.h"
#include "drone/flying_drone.h"
#include "drone/geometry.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// The junction test of the constrained strategy is a fixed distance, not one of the drone's tolerances.
constexpr float kJunctionDistance = 1.0f;

Vec3 raised(Vec3 p, float height) {
    p.y += height;
    return p;
}

DroneWaypointScript* waypointOf(SceneObject* o) {
    return o ? o->getComponent<DroneWaypointScript>() : nullptr;
}

// How close the target lies to the segment from `from` toward its neighbour nearest the target; a
// waypoint without neighbours offers no segment, so it never wins.
float junctionDistance(SceneObject* from, const Vec3& T) {
    DroneWaypointScript* w = waypointOf(from);
    SceneObject* neighbour = w ? w->NearestConstrainedNeighborToPoint(T) : nullptr;
    if (!neighbour) return std::numeric_limits<float>::infinity();
    const Vec3 c = GeometryClass::ClosestPointOnLine(from->transform().position(),
                                                     neighbour->transform().position(), T, true);
    return glm::distance(T, c);
}

}  // namespace

void DroneTargetDirect::DroneTargetInit(FlyingDroneScript&) {}

Vec3 DroneTargetDirect::GetEffectiveTarget(engine::Transform&, const Vec3& target, FlyingDroneScript&) {
    return target;
}

void DroneTargetDirect::AdvanceWaypoints(SceneObject*, const Vec3&, FlyingDroneScript&) {}

void DroneTargetWaypoint::DroneTargetInit(FlyingDroneScript&) {}

Vec3 DroneTargetWaypoint::GetEffectiveTarget(engine::Transform& transform, const Vec3& target,
                                             FlyingDroneScript& drone) {
    // Without a waypoint there is nothing to patrol; the drone refuses the mode before it gets here.
    if (!drone.nextWaypoint) return transform.position();
    (void)target;
    return raised(drone.nextWaypoint->transform().position(), drone.heightAboveWaypoint);
}

void DroneTargetWaypoint::AdvanceWaypoints(SceneObject*, const Vec3&, FlyingDroneScript& drone) {
    drone.RandomNextWaypoint();
}

void DroneTargetConstrained::DroneTargetInit(FlyingDroneScript& drone) {
    drone.UpdateClosestWaypoints();
}

Vec3 DroneTargetConstrained::GetEffectiveTarget(engine::Transform& transform, const Vec3& target,
                                                FlyingDroneScript& drone) {
    SceneObject* prev = drone.prevWaypoint.get();
    SceneObject* next = drone.nextWaypoint.get();
    // A strategy swapped in without its init may lack a waypoint: stay on the graph at the one it has,
    // or hold position with none.
    if (!next && !prev) return transform.position();
    if (!prev || !next)
        return raised((next ? next : prev)->transform().position(), drone.heightAboveWaypoint);

    const Vec3& T = target;
    const Vec3 P = prev->transform().position();
    const Vec3 N = next->transform().position();
    const Vec3 C0 = GeometryClass::ClosestPointOnLine(P, N, T, true);
    Vec3 result = C0;
    if (glm::distance(P, T) < kJunctionDistance) {
        result = P;
    } else if (glm::distance(N, T) < kJunctionDistance) {
        result = N;
    } else {
        const float d0 = glm::distance(C0, T);
        const float d1 = junctionDistance(next, T);
        const float d2 = junctionDistance(prev, T);
        if (d1 < d0 && d1 < d2)
            result = N;
        else if (d2 < d0 && d2 < d1)
            result = P;
    }
    return raised(result, drone.heightAboveWaypoint);
}

void DroneTargetConstrained::AdvanceWaypoints(SceneObject* waypointReached, const Vec3& target,
                                              FlyingDroneScript& drone) {
    DroneWaypointScript* reached = waypointOf(waypointReached);
    if (!reached) return;
    drone.prevWaypoint = waypointReached;
    drone.nextWaypoint = reached->NearestConstrainedNeighborToPoint(target);
}
