/*
 * Adds the drone module's behaviours to the registry passed in, pairing each C++ type with a
 * string equal to its class name. The headers supply the class definitions that the template calls
 * are made with.
 */
#include "drone/drone_types.h"

#include "drone/drone_bodies.h"
#include "drone/drone_demo.h"
#include "drone/drone_tilt.h"
#include "drone/drone_waypoint.h"
#include "drone/dynamic_waypoints.h"
#include "drone/flying_drone.h"
#include "platform/describe.h"

// The names are literals, not derived from the types, so renaming a class leaves its registered
// name unchanged. A new behaviour needs its own line here to be registered by this function.
void registerDroneTypes(engine::Registry& registry) {
    registry.add<DroneWaypointScript>("DroneWaypointScript");
    registry.add<FlyingDroneSpecificScript>("FlyingDroneSpecificScript");
    registry.add<FlyingDroneScript>("FlyingDroneScript");
    registry.add<DroneDynamicWaypointEmitter>("DroneDynamicWaypointEmitter");
    registry.add<DroneDynamicWaypoint>("DroneDynamicWaypoint");
    registry.add<DroneDynamicWaypointFollower>("DroneDynamicWaypointFollower");
    registry.add<QuadCopterScript>("QuadCopterScript");
    registry.add<DomeDroneScript>("DomeDroneScript");
    registry.add<FlyingSaucerScript>("FlyingSaucerScript");
    registry.add<ThirdPartyDroneScript>("ThirdPartyDroneScript");
    registry.add<DroneTiltScript>("DroneTiltScript");
    registry.add<DroneCameraScript>("DroneCameraScript");
    registry.add<WalkingRobotScript>("WalkingRobotScript");
    registry.add<RobotWalkAnimator>("RobotWalkAnimator");
    registry.add<SampleSceneGUI>("SampleSceneGUI");
}
