/*
 * Checks the drone's registered record, meaning its field defaults, enum names and numbers,
 * strategies and callable operations, and then its waypoint choices on a small graph. Most checks
 * go through the type registration, as scenes do, so they fail if a field is renamed or no longer
 * registered even when the C++ member still works. Strategies are chosen on a drone's first frame;
 * tests of the state before that load a scene and run no frame. The graph tests call the waypoint
 * methods directly and compare the resulting links and targets.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "drone/target_strategies.h"
#include "platform/describe.h"
#include "support/drone_fixture.h"

using engine::Json;
using engine::SceneObject;
using engine::Vec3;
using testing_support::DroneWorld;

namespace {

Json fieldOf(const engine::Component& c, const std::string& name) {
    const engine::FieldInfo* f = c.typeInfo()->field(name);
    // A missing field gives a marker text, not null. Several tests expect null as a field's value
    // and would otherwise pass for a field that does not exist.
    if (!f) return "<unregistered " + name + ">";
    return f->write(&c);
}

}  // namespace

TEST(FlyingDroneRecord, SceneDefaultsMatchTheTuningTable) {
    DroneWorld w;
    // No frame is run, so the values below are those straight after loading, before the drone has
    // updated anything.
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Drone","components":[{"type":"FlyingDroneScript"}]}]})"));
    const auto* d = w.object("/Drone").getComponent<FlyingDroneScript>();
    ASSERT_NE(d, nullptr);
    // The user settings and the current modes start out different: userMode is Hover while curMode
    // is still Maintain, because the settings have not been taken over yet. The float literals
    // matter too: 0.1f widened to double equals a stored float, but a plain 0.1 would not.
    const std::pair<const char*, Json> expected[] = {
        {"userMode", "Hover"},
        {"userTravelMode", "Incremental"},
        {"userFollowMode", "Constrained"},
        {"userMotionMode", "Simple"},
        {"userMaintainHeightMode", "ConstantHeight"},
        {"followee", nullptr},
        {"nextWaypoint", nullptr},
        {"prevWaypoint", nullptr},
        {"forceMultiplier", 20.0f},
        {"forceFactor", 0.5f},
        {"upDownFactor", 0.75f},
        {"leftRightFactor", 0.5f},
        {"rotateFactor", 0.1f},
        {"hoverHeight", 10.0f},
        {"distTol", 1.0f},
        {"wpDistTol", 2.0f},
        {"dotTolerance", 0.998f},
        {"heightAboveWaypoint", 0.0f},
        {"motionMagMax", 0.03f},
        {"motionTimeIncr", 0.001f},
        {"motionMagHeight", 5.0f},
        {"motionMagDelta", 0.1f},
        {"patrolNewNext", true},
        {"journeyFracVert", 0.0f},
        {"journeyFracHoriz", 0.0f},
        {"journeyFracRotate", 0.0f},
        {"journeyDeltaVert", 1e-4f},
        {"journeyDeltaHoriz", 1e-4f},
        {"journeyDeltaRotate", 0.001f},
        {"smoothVelocity", Json::array({0.0f, 0.0f, 0.0f})},
        {"smoothVelocityf", 0.0f},
        {"smoothTime", 2.5f},
        {"smoothTimeRotate", 2.5f},
        {"smoothMaxSpeed", 10.0f},
        {"smoothMaxSpeedRotate", 1000.0f},
        {"curMode", "Maintain"},
        {"curTravelMode", "Direct"},
        {"curFollowMode", "Constrained"},
        {"curMotionMode", "None"},
        {"curState", "Start"},
        {"manualEnabled", true},
        {"target", Json::array({0.0f, 0.0f, 0.0f})},
        {"effectiveTarget", Json::array({0.0f, 0.0f, 0.0f})},
        {"motionMag", 0.0f},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(fieldOf(*d, name), value) << name;
    // These two are checked for presence only; their values appear after the first frame, in a
    // later test.
    EXPECT_NE(d->typeInfo()->field("droneScr"), nullptr);
    EXPECT_NE(d->typeInfo()->field("thisScript"), nullptr);
}

template <class E>
std::vector<std::pair<std::string, int>> entriesOf() {
    std::vector<std::pair<std::string, int>> out;
    // The null pointer serves to pick the overload for E by its type; no enum object is needed.
    for (const engine::EnumEntry& e : enumEntries(static_cast<E*>(nullptr)))
        out.emplace_back(e.name, e.value);
    return out;
}

using Entries = std::vector<std::pair<std::string, int>>;

TEST(FlyingDroneRecord, EnumerationsKeepTheirNamesAndNumbers) {
    // Comparing whole lists also catches entries that were added, removed or put in another order.
    EXPECT_EQ(
        entriesOf<DroneMode>(),
        (Entries{{"Maintain", 0}, {"Hover", 1}, {"Manual", 2}, {"Land", 3}, {"Patrol", 4}, {"Follow", 5}}));
    EXPECT_EQ(entriesOf<DroneTravelMode>(),
              (Entries{{"Direct", 0}, {"TurnThenMove", 1}, {"Incremental", 2}}));
    EXPECT_EQ(entriesOf<DroneFollowMode>(), (Entries{{"Constrained", 0}, {"Direct", 1}}));
    EXPECT_EQ(entriesOf<DroneMotionMode>(), (Entries{{"None", 0}, {"Sine", 1}, {"Simple", 2}}));
    EXPECT_EQ(entriesOf<DroneMaintainHeightMode>(), (Entries{{"ConstantHeight", 0}, {"VariableHeight", 1}}));
    EXPECT_EQ(entriesOf<FSMDroneState>(), (Entries{{"Start", 0},
                                                   {"OnGround", 1},
                                                   {"FreeMovement", 2},
                                                   {"AdjustHeight", 3},
                                                   {"AtHeight", 4},
                                                   {"AdjustLateral", 5},
                                                   {"AtDestination", 6},
                                                   {"Landing", 7}}));
    EXPECT_EQ(entriesOf<MoveState>(), (Entries{{"turn", 0}, {"move", 1}}));
    static_assert(sizeof(DroneMode) == 4 && sizeof(FSMDroneState) == 4, "stored as 32-bit integers");

    // Shows why the numbers matter: a scene may give a mode as a number or as a name. Here 4 has
    // to become Patrol and 1 Sine.
    DroneWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Drone","components":[
        {"type":"FlyingDroneScript","userMode":4,"userTravelMode":"TurnThenMove","userMotionMode":1}]}]})"));
    auto* d = w.object("/Drone").getComponent<FlyingDroneScript>();
    EXPECT_EQ(d->userMode, DroneMode::Patrol);
    EXPECT_EQ(d->userTravelMode, DroneTravelMode::TurnThenMove);
    EXPECT_EQ(d->userMotionMode, DroneMotionMode::Sine);
}

TEST(FlyingDroneRecord, AModeFieldTakesAnyThirtyTwoBitNumber) {
    DroneWorld w;
    auto* d = w.drone(Vec3(0));
    // 7 is past the last named mode, 5, yet it is accepted and kept.
    ASSERT_TRUE(testing_support::setField(*d, "userMode", 7))
        << "outside the names: the drone falls back later";
    EXPECT_EQ(static_cast<int>(d->userMode), 7);
    // With no name to show, the field is written as the bare number; a named value is written as
    // its name, as with Follow below.
    EXPECT_EQ(fieldOf(*d, "userMode"), 7);
    ASSERT_TRUE(testing_support::setField(*d, "userTravelMode", -1));
    EXPECT_EQ(static_cast<int>(d->userTravelMode), -1);
    ASSERT_TRUE(testing_support::setField(*d, "userMode", "Follow"));
    EXPECT_EQ(fieldOf(*d, "userMode"), "Follow");
    // An unknown name, a number too large for 32 bits and a fraction are each refused.
    EXPECT_FALSE(testing_support::setField(*d, "userMode", "Chase"));
    EXPECT_FALSE(testing_support::setField(*d, "userMode", 1e10));
    EXPECT_FALSE(testing_support::setField(*d, "userMode", 2.5));
    // The refused values have left the last good one in place.
    EXPECT_EQ(d->userMode, DroneMode::Follow);
}

TEST(FlyingDroneRecord, FirstFrameFindsTheBodyAndCreatesTheStrategies) {
    DroneWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Drone","components":[
        {"type":"Test.DroneBody"},{"type":"FlyingDroneScript"}]}]})"));
    auto* d = w.object("/Drone").getComponent<FlyingDroneScript>();
    EXPECT_EQ(DroneTestAccess::targetBehavior(*d), nullptr);
    // The three strategies in use read as null before the first frame, even though the fields
    // themselves are registered.
    for (const char* inUse : {"travelBehavior", "motionBehavior", "targetBehavior"})
        EXPECT_EQ(fieldOf(*d, inUse), nullptr) << inUse << " before the first frame";
    w.frames(1);
    EXPECT_NE(DroneTestAccess::targetBehavior(*d), nullptr);
    // A strategy in use is shown by its type name, while references to scripts are shown as the
    // path of their object.
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetDirect");
    EXPECT_EQ(fieldOf(*d, "droneScr"), "/Drone");
    EXPECT_EQ(fieldOf(*d, "thisScript"), "/Drone");
}

TEST(FlyingDroneRecord, TheNineStrategiesAreRegisteredWithTheirState) {
    DroneWorld w;
    auto* d = w.drone(Vec3(0));
    // The strategies the drone owns are written as objects holding their state, and those without
    // state as empty objects. This is what a fresh drone has; maxRadians is one full turn, 2π as a
    // float.
    const std::pair<const char*, Json> owned[] = {
        {"travelBehaviorDirect", Json::object()},
        {"travelBehaviorTurnThenMove", {{"mvState", "turn"}}},
        {"travelBehaviorIncremental", Json::object()},
        {"motionBehaviorSine",
         {{"timeCounter", 0.0f}, {"thisDelta", 0.0f}, {"lastDelta", 0.0f}, {"maxRadians", 6.2831855f}}},
        {"motionBehaviorSimple", {{"thisDelta", 0.0f}, {"incrSign", 1.0f}}},
        {"motionBehaviorNone", Json::object()},
        {"targetDirectBehavior", Json::object()},
        {"targetWaypointBehavior", Json::object()},
        {"targetConstrainedBehavior", Json::object()},
    };
    for (const auto& [name, value] : owned) EXPECT_EQ(fieldOf(*d, name), value) << name;
    // The strategies in use are reported by name, which tells them apart from the owned ones
    // above.
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelDirect");
    EXPECT_EQ(fieldOf(*d, "motionBehavior"), "DroneMotionNone");
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetDirect");

    // A scenario may set a strategy's state; the strategy in use is the drone's own choice.
    ASSERT_TRUE(testing_support::setField(*d, "motionBehaviorSine", {{"timeCounter", 6.2831855f}}));
    // An owned strategy accepts a partial object, here with just one of its four members.
    EXPECT_EQ(fieldOf(*d, "motionBehaviorSine")["timeCounter"], 6.2831855f);
    // A member the strategy does not have is refused, and so is an unknown name for mvState below.
    EXPECT_FALSE(testing_support::setField(*d, "motionBehaviorSine", {{"speed", 1}}));
    EXPECT_FALSE(testing_support::setField(*d, "travelBehaviorTurnThenMove", {{"mvState", "run"}}));
    // The strategy in use can be read but not set, and the attempt leaves it unchanged.
    EXPECT_FALSE(testing_support::setField(*d, "travelBehavior", "DroneTravelIncremental"));
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelDirect");
}

TEST(FlyingDroneRecord, InitializeModesMakesFreshStrategies) {
    DroneWorld w;
    auto* d = w.drone(Vec3(0));
    // Puts values other than the defaults in first, so that the reset can be seen.
    ASSERT_TRUE(
        testing_support::setField(*d, "motionBehaviorSimple", {{"thisDelta", 0.5f}, {"incrSign", -1}}));
    d->InitializeModes();
    // The whole object is compared, so both changed members must be back at their starting values.
    EXPECT_EQ(fieldOf(*d, "motionBehaviorSimple"), Json({{"thisDelta", 0.0f}, {"incrSign", 1.0f}}));
}

TEST(FlyingDroneRecord, ACopiedDroneUsesNoneOfTheOriginalsStrategies) {
    DroneWorld w;
    auto* d = w.drone(Vec3(0));
    // Copied after the original has chosen its strategies, which is when there are pointers that
    // could be carried over.
    SceneObject* copy = w->instantiate(d->object());
    auto* c = copy->getComponent<FlyingDroneScript>();
    ASSERT_NE(c, nullptr);
    // Had the pointer been copied, the copy would be using an object that belongs to the original
    // drone and dies with it.
    EXPECT_EQ(DroneTestAccess::targetBehavior(*c), nullptr) << "it chooses its own on its first frame";
    EXPECT_EQ(fieldOf(*c, "travelBehavior"), nullptr);
    EXPECT_EQ(fieldOf(*c, "motionBehavior"), nullptr);
    w.frames(1);
    EXPECT_EQ(fieldOf(*c, "targetBehavior"), "DroneTargetDirect");
    // Both drones report the same type name, so the addresses are compared to show that each has
    // its own instance.
    EXPECT_NE(DroneTestAccess::targetBehavior(*c), DroneTestAccess::targetBehavior(*d));
}

TEST(FlyingDroneRecord, EveryNamedFieldAndOperationIsRegistered) {
    // The registry is enough for this test; no world or scene has to be built.
    const engine::Registry& r = testing_support::droneTestRegistry();
    struct Row {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> operations;
    };
    // Each row lists names that must be found on the type. Extra fields or operations do not fail
    // the test.
    const Row rows[] = {
        {"DroneWaypointScript", {"waypointList"}, {}},
        {"FlyingDroneSpecificScript", {}, {"OnGround", "DistanceFromGround", "HeightOfGround"}},
        {"FlyingDroneScript",
         {"curMode", "curTravelMode", "curFollowMode", "curMotionMode", "curState", "manualEnabled", "target",
          "effectiveTarget", "motionMag", "droneScr", "thisScript", "travelBehavior", "motionBehavior",
          "targetBehavior"},
         {"UpdateClosestWaypoints", "RandomNextWaypoint", "ResetJourney", "InitializeModes"}},
        {"DroneDynamicWaypointEmitter",
         {"frequency", "distanceThreshold", "wpVisible", "autoDelete", "wpLifetime", "wpPrefab", "wpOffset",
          "wpList", "lastTimeEmitted", "lastPositionEmitted"},
         {"GetWaypointList"}},
        {"DroneDynamicWaypoint", {"autoDelete", "expiration", "targetEmitter"}, {}},
        {"DroneDynamicWaypointFollower", {"castRadius", "drawRayCasts", "hitInfo"}, {}},
    };
    for (const Row& row : rows) {
        const engine::TypeInfo* t = r.find(row.type);
        // Fatal, since the loops below go through this pointer.
        ASSERT_NE(t, nullptr) << row.type;
        for (const char* f : row.fields) EXPECT_NE(t->field(f), nullptr) << row.type << "." << f;
        for (const char* o : row.operations) EXPECT_NE(t->handler(o), nullptr) << row.type << "." << o;
    }
}

TEST(FlyingDroneRecord, ResetJourneyZeroesTheThreeProgressValues) {
    DroneWorld w;
    auto* d = w.drone(Vec3(0));
    // Three different non-zero values, so that a field left out of the reset would show.
    d->journeyFracVert = 0.3f;
    d->journeyFracHoriz = 0.6f;
    d->journeyFracRotate = 0.9f;
    ASSERT_NE(d->typeInfo()->handler("ResetJourney"), nullptr);
    // Called through the registered handler and not the C++ method, so the registration is tested
    // along with the effect.
    d->typeInfo()->handler("ResetJourney")->call(*d, 0);
    EXPECT_EQ(d->journeyFracVert, 0.0f);
    EXPECT_EQ(d->journeyFracHoriz, 0.0f);
    EXPECT_EQ(d->journeyFracRotate, 0.0f);
    EXPECT_EQ(d->journeyDeltaVert, 1e-4f) << "the increments stay";
}

class DroneGraph : public ::testing::Test {
  protected:
    // A square A(0,0,0) - B(20,0,0) - C(20,0,20) - D(0,0,20), linked both ways around.
    DroneGraph() {
        // The waypoints belong to the world w, and the fixture's pointers are valid for the one
        // test that builds it.
        a = w.waypoint("A", Vec3(0, 0, 0));
        b = w.waypoint("B", Vec3(20, 0, 0));
        c = w.waypoint("C", Vec3(20, 0, 20));
        d = w.waypoint("D", Vec3(0, 0, 20));
        DroneWorld::linkBoth(a, b);
        DroneWorld::linkBoth(b, c);
        DroneWorld::linkBoth(c, d);
        DroneWorld::linkBoth(d, a);
    }
    // Drones refer to waypoints by scene object, not by script, so the tests convert before
    // assigning or comparing.
    SceneObject* obj(DroneWaypointScript* s) { return &s->object(); }
    DroneWorld w;
    DroneWaypointScript *a, *b, *c, *d;
};

TEST_F(DroneGraph, UpdateClosestWaypointsPicksTheNearestWaypointAndItsNearestNeighbour) {
    // Distances from here are about 8.1 to B, 15 to C and 19.6 to A. A and C are both 20 from B,
    // so the choice between them has to be made by distance from the drone.
    auto* drone = w.drone(Vec3(18, 5, 6));
    // Deliberately not the nearest one, so the update has to replace it. Some waypoint must be
    // set, because without one the call does nothing, as the next test shows.
    drone->nextWaypoint = obj(a);
    drone->UpdateClosestWaypoints();
    EXPECT_EQ(drone->nextWaypoint.get(), obj(b));
    EXPECT_EQ(drone->prevWaypoint.get(), obj(c)) << "of B's neighbours A and C, C is nearer";
}

TEST_F(DroneGraph, UpdateClosestWaypointsWithoutAWaypointChangesNothing) {
    auto* drone = w.drone(Vec3(18, 5, 6));
    // Waypoints exist in the world, but with no next waypoint as a starting point none is picked.
    drone->UpdateClosestWaypoints();
    EXPECT_EQ(drone->nextWaypoint.get(), nullptr);
    EXPECT_EQ(drone->prevWaypoint.get(), nullptr);
}

TEST_F(DroneGraph, RandomNextWaypointMovesOnWithoutTurningBack) {
    auto* drone = w.drone(Vec3(0));
    // The drone is given a bare pointer to this local strategy, so no frame may run once the test
    // body has ended.
    DroneTargetWaypoint patrol;
    DroneTestAccess::targetBehavior(*drone) = &patrol;
    // Raises the effective target but not the target itself, which lets the checks below tell the
    // two apart: y is 0 in one and 3 in the other.
    drone->heightAboveWaypoint = 3;
    drone->prevWaypoint = obj(a);
    drone->nextWaypoint = obj(b);
    // Leaving out A leaves C as the single choice, so the result does not hang on this seed.
    w->random().seed(5);
    drone->RandomNextWaypoint();
    EXPECT_EQ(drone->prevWaypoint.get(), obj(b));
    EXPECT_EQ(drone->nextWaypoint.get(), obj(c)) << "B's neighbours are A and C; A was just left";
    EXPECT_EQ(DroneTestAccess::target(*drone), Vec3(20, 0, 20));
    EXPECT_EQ(DroneTestAccess::effectiveTarget(*drone), Vec3(20, 3, 20))
        << "recomputed by the waypoint strategy";
}

TEST_F(DroneGraph, RandomNextWaypointMayTurnBackWhenAllowed) {
    auto* drone = w.drone(Vec3(0));
    // Lets the waypoint just left take part in the draw, so from B both A and C are possible.
    drone->patrolNewNext = false;
    int back = 0;
    w->random().seed(11);
    for (int i = 0; i < 40; ++i) {
        // Each call moves both links on, so they are put back to repeat the same choice 40 times.
        drone->prevWaypoint = obj(a);
        drone->nextWaypoint = obj(b);
        drone->RandomNextWaypoint();
        if (drone->nextWaypoint.get() == obj(a)) ++back;
    }
    // Both neighbours have to turn up at least once. The fixed seed makes the outcome the same in
    // each run.
    EXPECT_GT(back, 0);
    EXPECT_LT(back, 40);
}

TEST_F(DroneGraph, RandomNextWaypointAtADeadEndLeavesNoNextWaypoint) {
    // Not linked to anything, so the draw has no candidates.
    auto* lone = w.waypoint("Lone", Vec3(50, 0, 0));
    auto* drone = w.drone(Vec3(0));
    // A recognisable value, to show at the end that the target was not touched.
    DroneTestAccess::target(*drone) = Vec3(1, 2, 3);
    drone->nextWaypoint = obj(lone);
    drone->RandomNextWaypoint();
    // The drone still moves on from the dead end: the waypoint becomes the previous one, and the
    // next is left null for callers to handle.
    EXPECT_EQ(drone->prevWaypoint.get(), obj(lone));
    EXPECT_EQ(drone->nextWaypoint.get(), nullptr);
    EXPECT_EQ(DroneTestAccess::target(*drone), Vec3(1, 2, 3));
}
