#pragma once
// Drone test helpers: waypoint graphs built in code, drones with their strategies ready, and a
// reach into a drone's private working state.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "drone/drone_waypoint.h"
#include "drone/flying_drone.h"
#include "support/test_world.h"

/// Reads and writes a drone's private state and strategies for tests.
struct DroneTestAccess {
    static engine::Vec3& target(FlyingDroneScript& d) { return d.target; }
    static engine::Vec3& effectiveTarget(FlyingDroneScript& d) { return d.effectiveTarget; }
    static DroneTargetStrategy*& targetBehavior(FlyingDroneScript& d) { return d.targetBehavior; }
};

namespace testing_support {

/// A drone body with fixed ground readings, for drones that need one.
class TestDroneBody : public FlyingDroneSpecificScript {
  public:
    bool OnGround() override { return onGround; }
    float DistanceFromGround() override { return distanceFromGround; }
    float HeightOfGround() override { return heightOfGround; }
    static void describe(engine::Describe<TestDroneBody>& d);

    bool onGround = false;
    float distanceFromGround = 10;
    float heightOfGround = 0;
};

/// The drone test content: the test yard scene and the breadcrumb template.
std::filesystem::path droneContentDir();

/// Sets a registered field from its JSON form, as a scene file would; false when it does not take.
bool setField(engine::Component& c, const std::string& name, const engine::Json& value);

/// The game's types plus TestDroneBody ("Test.DroneBody").
const engine::Registry& droneTestRegistry();

/// A world with helpers to lay out waypoint graphs and drones.
class DroneWorld : public TestWorld {
  public:
    explicit DroneWorld(std::filesystem::path contentDir = M120_CONTENT_DIR)
        : TestWorld(droneTestRegistry(), std::move(contentDir)) {}

    /// A waypoint object named `name` at `p`, with no links yet.
    DroneWaypointScript* waypoint(const std::string& name, const engine::Vec3& p);
    /// Appends links from `from` to each of `to`, in order.
    static void link(DroneWaypointScript* from, std::initializer_list<DroneWaypointScript*> to);
    /// Links both ways.
    static void linkBoth(DroneWaypointScript* a, DroneWaypointScript* b);
    /// A drone at `p` whose strategies exist (as after its first frame).
    FlyingDroneScript* drone(const engine::Vec3& p);
};

}  // namespace testing_support
