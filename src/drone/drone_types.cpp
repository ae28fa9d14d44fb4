#include "drone/drone_types.h"

#include "drone/drone_waypoint.h"
#include "drone/dynamic_waypoints.h"
#include "drone/flying_drone.h"

void registerDroneTypes(engine::Registry& registry) {
    registry.add<DroneWaypointScript>("DroneWaypointScript");
    registry.add<FlyingDroneSpecificScript>("FlyingDroneSpecificScript");
    registry.add<FlyingDroneScript>("FlyingDroneScript");
    registry.add<DroneDynamicWaypointEmitter>("DroneDynamicWaypointEmitter");
    registry.add<DroneDynamicWaypoint>("DroneDynamicWaypoint");
    registry.add<DroneDynamicWaypointFollower>("DroneDynamicWaypointFollower");
}
