/*
 * Runs a drone's state machine in small simulated worlds and checks the strategies, modes, states,
 * targets and positions it reaches. Most tests load a JSON scene through the fixture, advance one
 * physics step at a time, then read the component's fields by registered name and compare them
 * with strings or numbers. Loading alone leaves the drone in its Start state; set-up happens in
 * the first step, so inputs must be in place before it and results read after it. Tests that count
 * log lines or measure velocity row by row build a fresh world for each row, so nothing carries
 * over. Long runs fix the random seed or check bounds that hold for any draw.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drone/dynamic_waypoints.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "support/drone_fixture.h"

using engine::Json;
using engine::SceneObject;
using engine::Vec3;
using testing_support::DroneWorld;
using testing_support::TestDroneBody;

namespace {

// Both texts are compared whole, so the two spaces after the colon and the differing capitals
// matter: a changed character makes the count drop to 0.
const char* kNoWaypoint = "Error:  nextWaypoint must be set in the Inspector.";
const char* kNoFollowee = "ERROR:  Followee needs to be set in the inspector.";

// Goes through the registered type information, so an enum comes back as its name ("AdjustHeight")
// and a strategy as its type name, which lets the tests compare with plain strings. The field must
// be registered: the lookup result is dereferenced without a check.
Json fieldOf(const engine::Component& c, const std::string& name) {
    return c.typeInfo()->field(name)->write(&c);
}

// Leaves height out, so a drone hovering well above a waypoint can still count as arrived: (3,9,4)
// and (0,0,0) are 5 apart here.
float horizontal(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Counts rather than just finds, so a test can tell a failure reported once from one reported
// again at each step.
std::size_t countLogged(const DroneWorld& w, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : w.log().lines())
        if (line.text == text) ++n;
    return n;
}

// A world whose frames are one physics step each, so every frame runs the drone's cycle once.
class Machine : public ::testing::Test {
  protected:
    // GoogleTest constructs the fixture anew for each test, so each starts with its own world and
    // an empty history. Within one test, repeated loads share this world and its log.
    Machine() : w(testing_support::droneContentDir()) {}

    // Takes the scene's objects as a comma-separated list without the enclosing brackets; one of
    // them must be a root object named Drone. The check is an EXPECT because GoogleTest's ASSERT
    // macros return without a value and cannot be used in a function that returns one.
    FlyingDroneScript* load(const std::string& objectsJson) {
        EXPECT_TRUE(w.loadScene(R"({"objects":[)" + objectsJson + "]}"));
        return drone("/Drone");
    }
    FlyingDroneScript* drone(const std::string& path) {
        return w.object(path).getComponent<FlyingDroneScript>();
    }
    TestDroneBody* body(const std::string& path = "/Drone") {
        return w.object(path).getComponent<TestDroneBody>();
    }
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) w->runFrame(w->time().physicsDelta());
    }
    // Steps until the drone is in `state` (at most `limit` steps); the number taken, or -1.
    int stepsUntil(FlyingDroneScript* d, const char* state, int limit) {
        // Steps before it looks, so a state already held at the call is not reported until one
        // step has run, and success is at least 1. A state entered and left within a single step
        // goes unseen, because only the state at the end of each step is read.
        for (int i = 1; i <= limit; ++i) {
            steps();
            if (fieldOf(*d, "curState") == state) return i;
        }
        return -1;
    }
    // Steps until a patrol has picked its next waypoint (at most `limit` steps); the number taken, or -1.
    int stepsUntilNextLeg(FlyingDroneScript* d, int limit = 5000) {
        // Remembers the heading at the call and waits for a different pointer. A waypoint that
        // becomes null therefore also ends the wait, so callers that need a real one must check
        // it.
        SceneObject* heading = d->nextWaypoint.get();
        for (int i = 1; i <= limit; ++i) {
            steps();
            if (d->nextWaypoint.get() != heading) return i;
        }
        return -1;
    }
    Vec3 at(FlyingDroneScript* d) { return d->transform().position(); }

    DroneWorld w;
};

// Three waypoints in a row at ground level, A(0,0,0) - B(20,0,0) - C(40,0,0), linked both ways.
const char* kLine = R"(
    {"name":"A","position":[0,0,0],"components":[{"type":"DroneWaypointScript","waypointList":["B"]}]},
    {"name":"B","position":[20,0,0],"components":[{"type":"DroneWaypointScript","waypointList":["A","C"]}]},
    {"name":"C","position":[40,0,0],"components":[{"type":"DroneWaypointScript","waypointList":["B"]}]})";

}  // namespace

// One frame must do all of the set-up: pick both strategies, enter the requested mode and schedule
// the repeating check, which is why everything after the single frame is asserted without further
// stepping.
TEST_F(Machine, SetUpChoosesTheStrategiesEntersTheRequestedModeAndSchedulesTheFollowCheck) {
    auto* d = load(R"({"name":"Drone","position":[3,1,4],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userTravelMode":"TurnThenMove","userMotionMode":"Sine"}]})");
    EXPECT_EQ(fieldOf(*d, "curState"), "Start");
    w.frames(1);
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelTurnThenMove");
    EXPECT_EQ(fieldOf(*d, "curTravelMode"), "TurnThenMove");
    EXPECT_EQ(fieldOf(*d, "motionBehavior"), "DroneMotionSinusoidal");
    EXPECT_EQ(fieldOf(*d, "curMotionMode"), "Sine");
    EXPECT_EQ(fieldOf(*d, "curMode"), "Hover");
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustHeight");
    // The target keeps the drone's own x and z and replaces only its height, 1, with the hover
    // height of 10.
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(3, 10, 4));
    EXPECT_TRUE(d->isInvoking("CheckFolloweeMoved"));
}

// The scene gives the enums as numbers that match no name. Each falls back by itself: 9 to Direct
// travel, -3 to no motion, 7 to Maintain.
TEST_F(Machine, ModesOutsideTheirNamesFallBackToTheirDefaults) {
    auto* d = load(R"({"name":"Drone","components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userTravelMode":9,"userMotionMode":-3,"userMode":7}]})");
    steps();
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelDirect");
    EXPECT_EQ(fieldOf(*d, "curTravelMode"), "Direct");
    EXPECT_EQ(fieldOf(*d, "motionBehavior"), "DroneMotionNone");
    EXPECT_EQ(fieldOf(*d, "curMotionMode"), "None");
    // The requested mode is rewritten as well as the current one, so the two agree and later steps
    // have no pending change to act on.
    EXPECT_EQ(fieldOf(*d, "userMode"), "Maintain") << "rewritten by the fallback";
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
}

TEST_F(Machine, ADefaultDroneClimbsToTheHoverHeightThenAlternatesEveryStep) {
    auto* d = load(R"({"name":"Drone","position":[3,1,4],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript"}]})");
    steps();
    ASSERT_EQ(fieldOf(*d, "curState"), "AdjustHeight");
    float lastY = at(d).y;
    int n = 1;
    // The cap of 2000 steps turns a drone that never arrives into a failed assertion below instead
    // of an endless loop.
    while (fieldOf(*d, "curState") == "AdjustHeight" && n < 2000) {
        steps();
        ++n;
        EXPECT_GE(at(d).y, lastY - 0.002f) << "climbing, give or take the motion strategy's 0.001";
        lastY = at(d).y;
    }
    ASSERT_EQ(fieldOf(*d, "curState"), "AtHeight") << "after " << n << " steps";
    // The climb ends as soon as the drone is less than 1 from the target height, so it stops short
    // of 10 and an exact comparison would fail.
    EXPECT_LT(std::abs(at(d).y - 10), 1.0f);
    EXPECT_EQ(at(d).x, 3.0f);
    EXPECT_EQ(at(d).z, 4.0f);
    EXPECT_EQ(fieldOf(*d, "motionMag"), 0.0f) << "0.03 at most is below the 0.1 cut";

    // AtHeight -> AtDestination -> AdjustHeight within one step, AdjustHeight -> AtHeight the next.
    for (int i = 0; i < 6; ++i) {
        // The loop starts in AtHeight, so even passes end in AdjustHeight and odd ones back in
        // AtHeight. The drone is already within tolerance, which is why each new climb ends after
        // one step.
        steps();
        EXPECT_EQ(fieldOf(*d, "curState"), i % 2 == 0 ? "AdjustHeight" : "AtHeight") << "step " << i;
        if (i % 2 == 0) {
            EXPECT_EQ(d->journeyFracVert, 0.0f) << "each AdjustHeight entry restarts the journey";
        }
    }
    // Exact equality is intended: neither the vertical travel nor the motion strategy may touch x
    // or z, not even by a rounding error.
    EXPECT_EQ(at(d).x, 3.0f);
    EXPECT_EQ(at(d).z, 4.0f);
}

// The eased fraction is applied to the gap left at that moment, not to the gap at the start. The
// second step thus adds 0.1 * 9.5 = 0.95 to 0.5 and reaches 1.45, where a fixed start would give
// 1.0.
TEST_F(Machine, TheVerticalJourneyEasesInFromTheCurrentPosition) {
    auto* d = load(R"({"name":"Drone","position":[0,0,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMotionMode":"None","journeyDeltaVert":0.1}]})");
    steps();
    // One step: fraction 0.1 maps to 0.05 of the gap of 10.
    EXPECT_NEAR(at(d).y, 0.5f, 1e-5f);
    steps();
    // Fraction 0.2 maps to 0.1 of the remaining 9.5.
    EXPECT_NEAR(at(d).y, 0.5f + 0.95f, 1e-5f);
    // The raw fraction grows evenly by journeyDeltaVert, 0.1 a step; only the value mapped from it
    // is eased.
    EXPECT_NEAR(d->journeyFracVert, 0.2f, 1e-6f);
}

// Maintain keeps the drone from flying off, and the rows place it by hand and call the tests
// directly, with no step in between that could move it.
TEST_F(Machine, ArrivalTestsAreStrict) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Drone","components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Maintain","nextWaypoint":"B","prevWaypoint":"A"}]})");
    steps();
    struct Row {
        Vec3 drone;
        bool atHeight, atLateral, closeNext, closePrev;
    };
    // Halfway between A and B, 10 from each, so the rows near the target cannot also count as
    // close to a waypoint and each flag is tested apart from the others.
    DroneTestAccess::effectiveTarget(*d) = Vec3(10, 10, 0);
    // Each limit is tried at the exact value and inside it. For B at x = 20, x = 18 is 2 away and
    // fails while 18.5 is 1.5 away and passes; the last row is about 1.41 from A sideways and
    // passes despite a height of 50.
    const Row rows[] = {
        {Vec3(10, 11, 0), false, true, false, false},     // a height difference of exactly distTol
        {Vec3(10, 10.5f, 1), true, false, false, false},  // a lateral distance of exactly distTol
        {Vec3(10, 9.5f, 0.5f), true, true, false, false},
        {Vec3(18, 3, 0), false, false, false, false},  // exactly wpDistTol from B
        {Vec3(18.5f, 3, 0), false, false, true, false},
        {Vec3(1, 50, 1), false, false, false, true},  // height does not count for waypoints
    };
    for (const Row& r : rows) {
        d->transform().setPosition(r.drone);
        EXPECT_EQ(d->AtTargetHeight(), r.atHeight) << r.drone.x << "," << r.drone.y << "," << r.drone.z;
        EXPECT_EQ(d->AtTargetLateralPos(), r.atLateral) << r.drone.x << "," << r.drone.y << "," << r.drone.z;
        EXPECT_EQ(d->CloseToNextWaypoint(), r.closeNext) << r.drone.x << "," << r.drone.y << "," << r.drone.z;
        EXPECT_EQ(d->CloseToPrevWaypoint(), r.closePrev) << r.drone.x << "," << r.drone.y << "," << r.drone.z;
    }
    d->prevWaypoint = nullptr;
    EXPECT_FALSE(d->CloseToPrevWaypoint()) << "no waypoint is never close";
}

// The rows fit distance / 5 * 0.5, held between 0 and the maximum, with results under 0.1 cut to
// 0. So 0.5 gives 0.05 and is cut, 1 gives exactly 0.1 and is kept, 2.5 gives 0.25, and both 50
// and infinity stop at 0.5.
TEST_F(Machine, MotionMagnitudeGrowsWithTheDistanceToGround) {
    auto* d = load(R"({"name":"Drone","components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Maintain","motionMagMax":0.5}]})");
    steps();
    struct Row {
        float distance, magnitude;
    };
    const Row rows[] = {{0, 0},    {0.5f, 0},  {1, 0.1f}, {2.5f, 0.25f},
                        {5, 0.5f}, {50, 0.5f}, {-3, 0},   {std::numeric_limits<float>::infinity(), 0.5f}};
    for (const Row& r : rows) {
        // The magnitude is worked out from the body's reading at the time of the call, so each row
        // only has to set the distance and call again, without a step.
        body()->distanceFromGround = r.distance;
        d->AdjustMotionMag();
        EXPECT_NEAR(d->typeInfo()->field("motionMag")->write(d).get<float>(), r.magnitude, 1e-6f)
            << r.distance;
    }
    // Distance and scaling height are now both 0. A NaN would be caught by the equality below,
    // since NaN compares unequal to everything.
    d->motionMagHeight = 0;
    body()->distanceFromGround = 0;
    d->AdjustMotionMag();
    EXPECT_EQ(fieldOf(*d, "motionMag"), 0.0f) << "no NaN from 0 / 0";
}

// Unlike the fallback at set-up, this bad number arrives while the drone is already climbing in
// Hover, so the step itself has to notice the change and replace it.
TEST_F(Machine, AModeNumberOutsideTheNamesChoosesMaintainAndIsRewritten) {
    auto* d = load(R"({"name":"Drone","position":[3,4,5],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMotionMode":"None"}]})");
    steps(3);
    // Written straight to the field, without a mode operation, so the next step finds the
    // requested and current modes different.
    d->userMode = static_cast<DroneMode>(7);
    steps();
    // Taken after the step that switches the mode, so it is the position to be held. With the
    // motion strategy off, the later comparison can be exact.
    const Vec3 here = at(d);
    EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain");
    EXPECT_EQ(fieldOf(*d, "userMode"), "Maintain");
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    steps(50);
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    EXPECT_EQ(at(d), here) << "Maintain holds the drone where it is";
}

// Each row breaks one precondition of a mode. The waypoint line A-B-C is in the scene every time,
// so a failure comes from the drone's own settings and not from an empty graph.
TEST_F(Machine, FailedModesLogAndHoldPositionWithoutRetrying) {
    struct Row {
        const char* name;
        const char* drone;
        const char* line;
    };
    const Row rows[] = {
        {"patrol without waypoint", R"({"type":"FlyingDroneScript","userMode":"Patrol"})", kNoWaypoint},
        {"patrol at an object that is no waypoint",
         R"({"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"Post"})", kNoWaypoint},
        {"follow without followee", R"({"type":"FlyingDroneScript","userMode":"Follow","nextWaypoint":"A"})",
         kNoFollowee},
        {"direct follow still needing a waypoint",
         R"({"type":"FlyingDroneScript","userMode":"Follow","userFollowMode":"Direct","followee":"Post"})",
         kNoWaypoint},
    };
    for (const Row& r : rows) {
        // A new world per row keeps the logs apart; in a shared one the second kNoWaypoint row
        // would count the first row's line too.
        DroneWorld fresh(testing_support::droneContentDir());
        ASSERT_TRUE(fresh.loadScene(std::string(R"({"objects":[)") + kLine +
                                    R"(,{"name":"Post","position":[9,0,9]},
            {"name":"Drone","position":[5,5,5],"components":[{"type":"Test.DroneBody"},)" +
                                    r.drone + "]}]}"))
            << r.name;
        auto* d = fresh.object("/Drone").getComponent<FlyingDroneScript>();
        // Thirty steps give a mode that was tried again plenty of chances to log a second line, so
        // the count of 1 below shows that the fallback is final.
        for (int i = 0; i < 30; ++i) fresh->runFrame(fresh->time().physicsDelta());
        EXPECT_EQ(countLogged(fresh, r.line), 1u) << r.name;
        EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain") << r.name;
        EXPECT_EQ(fieldOf(*d, "userMode"), "Maintain") << r.name;
        EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination") << r.name;
        EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetDirect") << r.name;
        // The motion strategy is left at its default here, so a small offset is allowed instead of
        // exact equality.
        EXPECT_LT(glm::distance(d->transform().position(), Vec3(5, 5, 5)), 0.01f) << r.name;
    }
}

// The first target is the nearest waypoint; after that each arrival draws the next one from the
// links of the waypoint just reached. The test records the route and then checks it pair by pair
// against the graph.
TEST_F(Machine, PatrolStartsAtTheNearestWaypointOfTheGraphAndWalksItsLinks) {
    ASSERT_TRUE(w->loadSceneNow("DroneYard"));
    auto* d = drone("/PatrolDrone");
    const auto wp = [&](const char* n) { return &w.object(std::string("/Waypoints/") + n); };
    // The rates are set after loading but before the first step, so the first journey already uses
    // them.
    d->journeyDeltaHoriz = 0.01f;
    d->journeyDeltaRotate = 0.05f;
    d->journeyDeltaVert = 0.01f;
    steps();
    EXPECT_EQ(d->nextWaypoint.get(), wp("WP2")) << "nearest to (25, 2, 5), not the configured WP1";
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(30, 4, 0));
    // The target is the waypoint itself at height 4; the drone steers for the effective target, 2
    // higher at 6.
    EXPECT_EQ(DroneTestAccess::effectiveTarget(*d), Vec3(30, 6, 0)) << "2 above the waypoint";
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetWaypoint");
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustHeight");
    ASSERT_GT(stepsUntil(d, "AdjustLateral", 2000), 0);
    EXPECT_NEAR(at(d).x, 25, 1e-4f) << "the climb changes height alone";
    EXPECT_NEAR(at(d).z, 5, 1e-4f);
    EXPECT_LT(std::abs(at(d).y - 6), 1.0f);

    std::vector<SceneObject*> visited{wp("WP2")};
    // Fixes the draws so that the route is the same on each run. The first waypoint is chosen by
    // distance before this point.
    w->random().seed(3);
    for (int leg = 0; leg < 6; ++leg) {
        SceneObject* heading = d->nextWaypoint.get();
        // Arrival picks the next leg within the same step: the state reads AdjustLateral throughout.
        ASSERT_GT(stepsUntilNextLeg(d), 0) << "leg " << leg;
        EXPECT_EQ(fieldOf(*d, "curState"), "AdjustLateral");
        EXPECT_LT(horizontal(at(d), heading->transform().position()), 1.0f)
            << "arrived at " << heading->name();
        // The waypoint just reached becomes the previous one, which is what lets the next draw
        // avoid turning back.
        EXPECT_EQ(d->prevWaypoint.get(), heading);
        visited.push_back(d->nextWaypoint.get());
    }
    // Six legs give seven entries and six pairs. Each pair must be joined by a link of the earlier
    // waypoint, so a jump across the graph fails here.
    for (std::size_t i = 1; i < visited.size(); ++i) {
        const auto& links = visited[i - 1]->getComponent<DroneWaypointScript>()->waypointList;
        bool linked = false;
        for (const auto& l : links) linked |= l.get() == visited[i];
        EXPECT_TRUE(linked) << visited[i - 1]->name() << " -> " << visited[i]->name();
        // Turning back needs two earlier entries, hence i >= 2. Leaving WP5 is exempt, so a return
        // the way it came is accepted there.
        if (i >= 2 && visited[i - 1] != wp("WP5")) {
            EXPECT_NE(visited[i], visited[i - 2]) << "no turning back where another way exists";
        }
    }
    EXPECT_TRUE(w.log().lines().empty() || countLogged(w, kNoWaypoint) == 0);
}

// The drone starts beside A, so its first leg goes there although C is configured. Both strategies
// are changed on the leg to B and must stay as they were until that leg ends.
TEST_F(Machine, ATravelModeChangedDuringAJourneyWaitsForTheNextArrival) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Drone","position":[1,0,1],"components":[
        {"type":"Test.DroneBody"},{"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"C",
        "userTravelMode":"TurnThenMove","journeyDeltaHoriz":0.01,"journeyDeltaRotate":0.05}]})");
    ASSERT_GT(stepsUntil(d, "AdjustLateral", 100), 0);
    ASSERT_GT(stepsUntilNextLeg(d), 0) << "arrived at A, heading for B";
    d->userTravelMode = DroneTravelMode::Direct;
    d->userMotionMode = DroneMotionMode::Sine;
    // Three steps in mid-journey show that the new settings are left waiting; swapping the travel
    // strategy at once would fail the two checks that follow.
    steps(3);
    ASSERT_EQ(fieldOf(*d, "curState"), "AdjustLateral");
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelTurnThenMove");
    EXPECT_EQ(fieldOf(*d, "motionBehavior"), "DroneMotionSimple");
    ASSERT_GT(stepsUntilNextLeg(d), 0) << "arrived at B";
    EXPECT_EQ(fieldOf(*d, "travelBehavior"), "DroneTravelDirect");
    EXPECT_EQ(fieldOf(*d, "curTravelMode"), "Direct");
    EXPECT_EQ(fieldOf(*d, "motionBehavior"), "DroneMotionSinusoidal");
}

// Lone has no links, so the arrival finds no next waypoint. The patrol then logs once, falls back
// to Maintain and stays by Lone.
TEST_F(Machine, PatrolAtADeadEndReportsTheMissingWaypointAndHolds) {
    auto* d = load(R"({"name":"Lone","position":[4,0,0],"components":[{"type":"DroneWaypointScript"}]},
        {"name":"Drone","position":[0,0,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"Lone","journeyDeltaVert":0.05,
         "userTravelMode":"Direct","journeyDeltaHoriz":0.05}]})");
    ASSERT_GT(stepsUntil(d, "AdjustLateral", 500), 0);
    // Bounds the wait for the fallback; if the patrol never ended, the log count and state checks
    // below would fail instead of the loop running on.
    int n = 0;
    while (fieldOf(*d, "curMode") == "Patrol" && n++ < 2000) steps();
    EXPECT_EQ(countLogged(w, kNoWaypoint), 1u);
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    EXPECT_LT(horizontal(at(d), Vec3(4, 0, 0)), 1.0f);
}

TEST_F(Machine, DirectFollowGoesToTheFolloweeAndAgainWhenTheCheckSeesItMove) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Runner","position":[10,0,3]},
        {"name":"Drone","position":[0,5,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","userFollowMode":"Direct","followee":"Runner",
         "nextWaypoint":"A","userMotionMode":"None"}]})");
    steps();
    // The clock already includes the first frame, so its length is taken off again to get the time
    // at which that frame began. The beat of the follow check is measured from there.
    const double setUpTime = w->time().now() - w->time().delta();
    // The target takes the drone's own height, so there is nothing to climb and the first step
    // goes straight on to the lateral journey.
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustLateral");
    EXPECT_EQ(fieldOf(*d, "curFollowMode"), "Direct");
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetDirect");
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(10, 5, 3)) << "the followee's x and z at the drone's height";
    ASSERT_GT(stepsUntil(d, "AtDestination", 2000), 0);
    EXPECT_LT(horizontal(at(d), Vec3(10, 0, 3)), 1.0f);

    // The check runs 0.5 s after set-up and then every second; until then the old target stands.
    w.object("/Runner").transform().setPosition(Vec3(30, 2, 8));
    // If the loop runs out, waited ends at 101 and fails the limit of 51, which is one second of
    // 50 steps plus one.
    int waited = 0;
    while (DroneTestAccess::target(*d).x != 30 && waited++ < 100) {
        // The drone must rest at the old target until the check runs; leaving earlier would mean
        // that something other than the check had noticed the runner.
        ASSERT_EQ(fieldOf(*d, "curState"), "AtDestination");
        steps();
    }
    ASSERT_LE(waited, 51) << "a check at least every second";
    // Measures how far past a whole second the change was seen. At 2.52 s after set-up this gives
    // 2.02, which rounds to 2 and leaves 0.02. The lower limit only absorbs rounding, and the
    // upper one is three steps of 0.02 s plus a little slack.
    const double sinceFirstCheck = w->time().now() - setUpTime - 0.5;
    const double offBeat = sinceFirstCheck - std::round(sinceFirstCheck);
    EXPECT_GE(offBeat, -1e-6) << "on the 0.5 s + whole seconds beat";
    EXPECT_LE(offBeat, 0.061) << "seen within three steps of the beat";
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination") << "the check itself changes no state";
    // The check replaced only the target; it takes one more step for the state machine to see that
    // the drone is no longer there and set off.
    steps();
    EXPECT_NEAR(DroneTestAccess::target(*d).x, 30, 1e-5f);
    EXPECT_NEAR(DroneTestAccess::target(*d).z, 8, 1e-5f);
    EXPECT_NEAR(DroneTestAccess::target(*d).y, at(d).y, 0.05f)
        << "ConstantHeight keeps the drone's own height";
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustLateral");
    ASSERT_GT(stepsUntil(d, "AtDestination", 3000), 0);
    EXPECT_LT(horizontal(at(d), Vec3(30, 0, 8)), 1.0f);

    // The runner has not moved since the last check, so only the height rule can change the
    // target: y goes from the drone's own height to the runner's 2.
    d->userMaintainHeightMode = DroneMaintainHeightMode::VariableHeight;
    d->CheckFolloweeMoved();
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(30, 2, 8)) << "VariableHeight takes the followee's height";
}

// Here the target lies on the waypoint links and not at the runner. The runner at (30,0,10) is
// closest to the line at (30,0,0), between B and C, and that is where the drone must end up.
TEST_F(Machine, ConstrainedFollowKeepsToTheGraphAndAdvancesAtWaypoints) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Runner","position":[30,0,10]},
        {"name":"Drone","position":[1,3,1],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","followee":"Runner","nextWaypoint":"C",
         "heightAboveWaypoint":3,"userMotionMode":"None"}]})");
    steps();
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetConstrained");
    // The configured C is replaced: from (1,3,1) the nearest waypoint is A, whose one link leads
    // to B, so the drone starts on the segment between A and B.
    EXPECT_EQ(d->nextWaypoint.get(), &w.object("/A")) << "the init took the waypoint nearest the drone";
    EXPECT_EQ(d->prevWaypoint.get(), &w.object("/B"));
    EXPECT_EQ(DroneTestAccess::effectiveTarget(*d), Vec3(20, 3, 0))
        << "B's segment to C lies nearest the runner";
    ASSERT_GT(stepsUntil(d, "AtDestination", 3000), 0);
    // At B the arrival advanced the waypoints and the drone went on along B-C.
    int guard = 0;
    while (horizontal(at(d), Vec3(30, 0, 0)) >= 1.0f && guard++ < 5000) steps();
    // A loop that runs out leaves guard at 5001, so reaching the limit fails here.
    ASSERT_LT(guard, 5000);
    EXPECT_EQ(d->prevWaypoint.get(), &w.object("/B"));
    EXPECT_EQ(d->nextWaypoint.get(), &w.object("/C"));
    // Extra steps after arrival show that the drone settles at the closest point, without running
    // on to C or leaving the line for the runner.
    steps(200);
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    EXPECT_NEAR(at(d).z, 0, 0.5f) << "on the line, not at the runner's z of 10";
    EXPECT_NEAR(at(d).y, 3, 0.5f);
}

// Only the target strategy is exchanged while the mode stays Follow. Both waypoints are noted
// before the switch and must come through it unchanged.
TEST_F(Machine, AFollowModeChangeSwapsTheStrategyAtTheNextStepWithoutItsInit) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Runner","position":[30,0,10]},
        {"name":"Drone","position":[1,3,1],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","followee":"Runner","nextWaypoint":"C"}]})");
    steps(5);
    SceneObject* next = d->nextWaypoint.get();
    SceneObject* prev = d->prevWaypoint.get();
    d->userFollowMode = DroneFollowMode::Direct;
    steps();
    EXPECT_EQ(fieldOf(*d, "targetBehavior"), "DroneTargetDirect");
    EXPECT_EQ(fieldOf(*d, "curFollowMode"), "Direct");
    EXPECT_EQ(fieldOf(*d, "curMode"), "Follow");
    EXPECT_EQ(d->nextWaypoint.get(), next);
    EXPECT_EQ(d->prevWaypoint.get(), prev);
}

// At set-up, direct following without a waypoint is refused; here Direct is already in force, so
// SetFollowMode accepts the missing waypoint and the failure is put off until the drone arrives.
TEST_F(Machine, FollowReachingItsTargetWithoutAWaypointFallsBack) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Runner","position":[3,0,0]},
        {"name":"Drone","position":[0,5,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","userFollowMode":"Direct","followee":"Runner",
         "nextWaypoint":"A"}]})");
    steps();
    ASSERT_EQ(fieldOf(*d, "curFollowMode"), "Direct");
    // Removed only after the first step, because set-up would otherwise fall back to Maintain and
    // the journey would never begin.
    d->nextWaypoint = nullptr;
    d->SetFollowMode();
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustLateral")
        << "direct following in force needs no waypoint to start";
    EXPECT_EQ(countLogged(w, kNoWaypoint), 0u);
    // The arrival itself reports the missing waypoint and switches the mode, so both are already
    // visible at the end of the step that first reads AtDestination.
    ASSERT_GT(stepsUntil(d, "AtDestination", 3000), 0);
    EXPECT_EQ(countLogged(w, kNoWaypoint), 1u);
    EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain");
}

TEST_F(Machine, LandSinksToTheGroundMeasuredWhenChosenThenWaitsOnTheGround) {
    auto* d = load(R"({"name":"Drone","position":[2,6,2],"components":[
        {"type":"Test.DroneBody","heightOfGround":1},
        {"type":"FlyingDroneScript","userMode":"Land","userMotionMode":"None","journeyDeltaVert":0.01}]})");
    steps();
    EXPECT_EQ(fieldOf(*d, "curState"), "Landing");
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(2, 1, 2));
    // Moves the reported ground far below after the target was fixed at height 1. A drone that
    // measured again at each step would head for -20.
    body()->heightOfGround = -20;
    steps(40);
    EXPECT_LT(at(d).y, 6.0f);
    EXPECT_GT(at(d).y, 1.0f) << "the ground height was measured when Land was chosen";
    // Touchdown is decided by the body's flag and not by height: the drone is still above its
    // target of 1 when the state changes to OnGround.
    body()->onGround = true;
    steps();
    EXPECT_EQ(fieldOf(*d, "curState"), "OnGround");
    const float y = at(d).y;
    steps(10);
    EXPECT_EQ(at(d).y, y) << "on the ground it stays";
    // With the flag cleared the state stays OnGround, yet the drone moves down again, so this
    // state has to go on checking the flag and sinking.
    body()->onGround = false;
    steps(10);
    EXPECT_LT(at(d).y, y) << "lifted off, it keeps sinking";
    EXPECT_EQ(fieldOf(*d, "curState"), "OnGround");
    d->userMode = DroneMode::Hover;
    steps();
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustHeight");
}

// The mode operations enter a state of their own, such as AtDestination for Maintain, so OnGround
// is entered again by hand after each one to test how that state reacts to the mode.
TEST_F(Machine, OnGroundLeavesForAnyModeButMaintainAndLand) {
    auto* d = load(R"({"name":"Drone","components":[{"type":"Test.DroneBody","onGround":true},
        {"type":"FlyingDroneScript","userMode":"Land"}]})");
    steps(2);
    ASSERT_EQ(fieldOf(*d, "curState"), "OnGround");
    d->SetMaintainMode();
    d->EnterOnGroundState();
    steps();
    EXPECT_EQ(fieldOf(*d, "curState"), "OnGround");
    d->SetManualMode();
    d->EnterOnGroundState();
    steps();
    // Leaving the ground goes by way of AdjustHeight even for Manual, and not straight to
    // FreeMovement.
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustHeight");
}

TEST_F(Machine, LandWithNoGroundBelowHoldsPosition) {
    auto* d = load(R"({"name":"Drone","position":[0,7,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Land"}]})");
    // An infinite ground height stands for no ground. It must be set before the first step, since
    // that is when the Land mode measures it.
    body()->heightOfGround = std::numeric_limits<float>::infinity();
    steps(20);
    EXPECT_TRUE(w.logged("FlyingDroneScript: Drone finds no ground below to land on."));
    EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain");
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    EXPECT_NEAR(at(d).y, 7, 0.01f);
}

// A missing body is treated like missing ground: Hover still works, but a later request to land
// falls back to Maintain.
TEST_F(Machine, ADroneWithoutBodyReadsNoGround) {
    auto* d = load(R"({"name":"Drone","position":[0,2,0],"components":[{"type":"FlyingDroneScript"}]})");
    steps();
    EXPECT_TRUE(w.logged("FlyingDroneScript: Drone has no drone body; it reads no ground below."));
    EXPECT_EQ(fieldOf(*d, "curState"), "AdjustHeight") << "Hover needs no ground";
    d->userMode = DroneMode::Land;
    steps();
    EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain");
}

namespace {

// A drone with a weightless, undamped rigid body; `yaw` turns its axes.
std::string manualDrone(float yaw) {
    return R"({"name":"Drone","position":[0,5,0],"rotation":[0,)" + std::to_string(yaw) +
           R"(,0],"components":[
        {"type":"Test.DroneBody"},{"type":"SphereCollider"},
        {"type":"RigidBody","useGravity":false,"drag":0,"angularDrag":0},
        {"type":"FlyingDroneScript","userMode":"Manual","userMotionMode":"None"}]})";
}

}  // namespace

// The drone is turned so that its own axes differ from the world's; a push along world axes would
// give the right speed in the wrong direction. The input scales the push: -0.5 forward gives -10
// where 1 gives 20.
TEST_F(Machine, ManualFlightPushesAlongTheDronesOwnAxes) {
    struct Row {
        const char* axis;
        float value;
        float boost;
        Vec3 velocityPerSecond;  // with the drone turned 90 degrees: forward is +x, right is -z
    };
    const Row rows[] = {
        {"DroneForwardBack", 1, 0, Vec3(20, 0, 0)}, {"DroneForwardBack", -0.5f, 0, Vec3(-10, 0, 0)},
        {"DroneUpDown", 1, 0, Vec3(0, 15, 0)},      {"DroneRightLeft", 1, 0, Vec3(0, 0, -10)},
        {"DroneForwardBack", 1, 1, Vec3(30, 0, 0)}, {"DroneRotate", 1, 0, Vec3(0)},
    };
    for (const Row& r : rows) {
        // Each row needs a drone at rest, since velocity left from the row before would add to the
        // result.
        DroneWorld fresh(testing_support::droneContentDir());
        ASSERT_TRUE(fresh.loadScene(R"({"objects":[)" + manualDrone(90) + "]}"));
        auto* d = fresh.object("/Drone").getComponent<FlyingDroneScript>();
        auto* rb = fresh.object("/Drone").getComponent<engine::RigidBody>();
        auto* in = input::inputOf(fresh.world());
        // The axes are held before the first frame, so that frame's step counts as well.
        in->holdAxis(r.axis, r.value);
        in->holdAxis("DroneForce", r.boost);
        const int n = 50;
        for (int i = 0; i < n; ++i) fresh->runFrame(fresh->time().physicsDelta());
        EXPECT_EQ(fieldOf(*d, "curState"), "FreeMovement");
        // The first frame's step already pushes: n steps of 0.02 s, mass 1.
        const Vec3 expected = r.velocityPerSecond * (n * 0.02f);
        // Full forward for 50 steps of 0.02 s should give 20 * 1 = 20. Missing a single step would
        // give 19.6, and even the slowest row would be off by 0.2, well outside the 0.05 allowed.
        EXPECT_LT(glm::distance(rb->velocity(), expected), 0.05f)
            << r.axis << " " << r.value << ": " << rb->velocity().x << "," << rb->velocity().y << ","
            << rb->velocity().z;
        // The turning row expects no linear velocity at all, so its effect is checked as spin
        // about y alone.
        if (std::string(r.axis) == "DroneRotate") {
            EXPECT_GT(rb->angularVelocity().y, 1.0f) << "a torque about the drone's up axis";
            EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-3f);
            EXPECT_NEAR(rb->angularVelocity().z, 0, 1e-3f);
        }
    }
}

// The first attempt logs, clears manualEnabled and falls back to Maintain. A second request is
// then accepted, but with the flag cleared it neither logs nor falls back again.
TEST_F(Machine, ManualFlightWithoutARigidBodyIsSwitchedOffForGood) {
    auto* d = load(R"({"name":"Drone","position":[0,5,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Manual"}]})");
    steps(3);
    const std::string line = "FlyingDroneScript: Drone has no RigidBody to fly by hand.";
    EXPECT_EQ(countLogged(w, line), 1u);
    EXPECT_EQ(fieldOf(*d, "manualEnabled"), false);
    EXPECT_EQ(fieldOf(*d, "curMode"), "Maintain");
    EXPECT_EQ(fieldOf(*d, "curState"), "AtDestination");
    d->userMode = DroneMode::Manual;
    steps(5);
    EXPECT_EQ(fieldOf(*d, "curState"), "FreeMovement");
    EXPECT_EQ(fieldOf(*d, "curMode"), "Manual") << "manual flight now does nothing";
    EXPECT_EQ(countLogged(w, line), 1u);
}

// The operations run one after another on the same drone with no step between them, so each
// expected state is the one the operation itself entered. The requested mode must change along
// with the current one, or the next step would take the difference for a new request.
TEST_F(Machine, ModeOperationsSetBothModesSoTheStepCheckSeesNoChange) {
    auto* d = load(std::string(kLine) + R"(,{"name":"Drone","position":[5,5,5],"components":[
        {"type":"Test.DroneBody"},{"type":"FlyingDroneScript","userMode":"Maintain","nextWaypoint":"B"}]})");
    steps();
    struct Row {
        void (FlyingDroneScript::*op)();
        const char* mode;
        const char* state;
    };
    const Row rows[] = {
        {&FlyingDroneScript::SetHoverMode, "Hover", "AdjustHeight"},
        {&FlyingDroneScript::SetManualMode, "Manual", "FreeMovement"},
        {&FlyingDroneScript::SetLandMode, "Land", "Landing"},
        {&FlyingDroneScript::SetPatrolMode, "Patrol", "AdjustHeight"},
        {&FlyingDroneScript::SetMaintainMode, "Maintain", "AtDestination"},
    };
    for (const Row& r : rows) {
        (d->*r.op)();
        EXPECT_EQ(fieldOf(*d, "curMode"), r.mode);
        EXPECT_EQ(fieldOf(*d, "userMode"), r.mode);
        EXPECT_EQ(fieldOf(*d, "curState"), r.state) << r.mode;
    }
}

// Needs only the type registry and no world, so it does without the fixture. Operations are found
// by name, and one missing from the registry gives null here. The list is kept by hand, so a new
// operation has to be added to it.
TEST(FlyingDroneStateMachine, EveryOperationIsRegistered) {
    const engine::TypeInfo* t = testing_support::droneTestRegistry().find("FlyingDroneScript");
    ASSERT_NE(t, nullptr);
    for (const char* op : {"SetUserMode",
                           "SetUserTravelAndMotion",
                           "SetMaintainMode",
                           "SetHoverMode",
                           "SetManualMode",
                           "SetLandMode",
                           "SetPatrolMode",
                           "SetFollowMode",
                           "InitializeModes",
                           "FSMUpdate",
                           "EnterOnGroundState",
                           "EnterFreeMovementState",
                           "EnterAdjustHeightState",
                           "EnterAtHeightState",
                           "EnterAdjustLateralState",
                           "EnterAtDestinationState",
                           "EnterLandingState",
                           "UpdateOnGroundState",
                           "UpdateFreeMovementState",
                           "UpdateAdjustHeightState",
                           "UpdateAtHeightState",
                           "UpdateAdjustLateralState",
                           "UpdateAtDestinationState",
                           "UpdateLandingState",
                           "MoveToTargetHeight",
                           "AtTargetHeight",
                           "AtTargetLateralPos",
                           "CloseToNextWaypoint",
                           "CloseToPrevWaypoint",
                           "AdjustMotionMag",
                           "AddRandomMotion",
                           "CheckFolloweeMoved"})
        EXPECT_NE(t->handler(op), nullptr) << op;
    EXPECT_EQ(t->handler("SetUserMode")->arg, engine::ArgKind::Bool);
}

// With both journey rates at 0 the drone stays put, so what it can see depends on the runner
// alone. The crumbs last 100 s, far longer than the few seconds simulated, so none expires during
// the test.
TEST_F(Machine, TheFollowCheckChasesTheNewestBreadcrumbInSightWhenTheFolloweeIsHidden) {
    // A drone that turns and travels by nothing stays at (0, 2, 0) behind a wall across z = 10.
    auto* d = load(R"({"name":"Drone","position":[0,2,0],"layer":"Ignore Raycast","components":[
        {"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","userFollowMode":"Direct","followee":"Runner",
         "nextWaypoint":"Post","userTravelMode":"Direct","userMotionMode":"None","journeyDeltaHoriz":0,
         "journeyDeltaRotate":0},
        {"type":"DroneDynamicWaypointFollower","castRadius":0.5}]},
        {"name":"Post","position":[0,0,-5],"components":[{"type":"DroneWaypointScript"}]},
        {"name":"Wall","position":[0,2,10],"components":[{"type":"BoxCollider","size":[30,4,1]}]},
        {"name":"Runner","position":[30,2,0],
         "components":[{"type":"DroneDynamicWaypointEmitter","wpPrefab":"template:DroneBreadcrumb",
                        "wpLifetime":100}]})");
    SceneObject& runner = w.object("/Runner");
    // The 0.6 s at each stop gives the emitter time to drop a crumb. Seen from (0,2,0), the lines
    // to (20,2,20), (5,2,20) and (0,2,26) cross the wall, which spans x from -15 to 15; (20,2,0)
    // is the newest spot with a clear line.
    for (const Vec3& p : {Vec3(20, 2, 0), Vec3(20, 2, 20), Vec3(5, 2, 20), Vec3(0, 2, 26)}) {
        runner.transform().setPosition(p);
        w.advance(0.6);
    }
    // Just over the one-second period of the follow check, so at least one check runs with the
    // runner at its last, hidden position.
    w.advance(1.1);
    EXPECT_EQ(fieldOf(*d, "curMode"), "Follow");
    EXPECT_EQ(at(d), Vec3(0, 2, 0));
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(20, 2, 0)) << "the runner is out of sight; (20, 2, 0) is not";
    // In front of the wall at z = 4, so the runner itself becomes the target again in place of a
    // crumb. Its height of 5 is ignored in favour of the drone's 2.
    runner.transform().setPosition(Vec3(-8, 5, 4));
    w.advance(1.1);
    EXPECT_EQ(DroneTestAccess::target(*d), Vec3(-8, 2, 4)) << "in sight again, at the drone's own height";
}

namespace {

// A square A(0,0,0) B(20,0,0) C(20,0,20) D(0,0,20) linked both ways around, and a spur X(10,0,-15)
// linked both ways with A and B.
const char* kSquareWithSpur = R"(
    {"name":"A","position":[0,0,0],"components":[{"type":"DroneWaypointScript","waypointList":["X","B","D"]}]},
    {"name":"B","position":[20,0,0],"components":[{"type":"DroneWaypointScript","waypointList":["X","A","C"]}]},
    {"name":"C","position":[20,0,20],"components":[{"type":"DroneWaypointScript","waypointList":["B","D"]}]},
    {"name":"D","position":[0,0,20],"components":[{"type":"DroneWaypointScript","waypointList":["C","A"]}]},
    {"name":"X","position":[10,0,-15],"components":[{"type":"DroneWaypointScript","waypointList":["A","B"]}]})";

constexpr int kTenMinutes = 30000;  // physics steps of 0.02 s

}  // namespace

// After X is gone, each corner of the square still has two living neighbours, so the patrol has no
// reason to stop. Several seeds vary the draws, since one lucky route might never have picked X.
TEST_F(Machine, ATenMinutePatrolNeverDrawsADestroyedNeighbour) {
    for (unsigned seed : {1u, 7u, 19u, 20u}) {
        auto* d = load(std::string(kSquareWithSpur) + R"(,{"name":"Drone","position":[1,0,1],"components":[
            {"type":"Test.DroneBody"},{"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"A",
            "hoverHeight":3}]})");
        w->random().seed(seed);
        // Destroyed before the first step, while the link lists of A and B still hold an entry for
        // it. Drawing that entry would leave the patrol without a waypoint.
        w->destroy(&w.object("/X"));
        int legs = 0;
        for (int i = 0; i < kTenMinutes; ++i) {
            SceneObject* heading = d->nextWaypoint.get();
            steps();
            ASSERT_EQ(fieldOf(*d, "curMode"), "Patrol") << "seed " << seed << ", step " << i;
            ASSERT_NE(d->nextWaypoint.get(), nullptr) << "seed " << seed << ", step " << i;
            if (d->nextWaypoint.get() != heading) ++legs;
        }
        // The log is shared by all the seeds, so a line from an earlier one would still be counted
        // here.
        EXPECT_EQ(countLogged(w, kNoWaypoint), 0u) << "seed " << seed;
        EXPECT_GT(legs, 20) << "seed " << seed << ": the patrol goes on around the square";
    }
}

// The waypoint is lost in mid-leg, not while choosing one. The patrol must stay in its mode
// through the gap with no target, then find its way among the waypoints that remain.
TEST_F(Machine, APatrolWhoseTargetIsDestroyedInFlightFliesOnFromTheNearestWaypointLeft) {
    auto* d = load(std::string(kSquareWithSpur) + R"(,{"name":"Drone","position":[1,0,1],"components":[
        {"type":"Test.DroneBody"},{"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"A"}]})");
    w->random().seed(5);
    ASSERT_GT(stepsUntilNextLeg(d), 0) << "arrived at A";
    SceneObject* doomed = d->nextWaypoint.get();
    ASSERT_NE(doomed, nullptr);
    // One second of flight, short enough that the drone has not arrived; the assertion after it
    // confirms that the leg is still open.
    steps(50);
    ASSERT_EQ(d->nextWaypoint.get(), doomed) << "still on the way";
    // Copied before the object is destroyed, because the pointer must not be used afterwards to
    // ask for the name.
    const std::string doomedName = doomed->name();
    w->destroy(doomed);
    steps();
    EXPECT_EQ(d->nextWaypoint.get(), nullptr);
    std::vector<std::string> visited;
    for (int i = 0; i < kTenMinutes; ++i) {
        SceneObject* heading = d->nextWaypoint.get();
        steps();
        ASSERT_EQ(fieldOf(*d, "curMode"), "Patrol") << "step " << i;
        // The heading may be null for a while, so only changes to a real waypoint are recorded;
        // the change from null to the first new one counts as a visit.
        if (d->nextWaypoint.get() != heading && d->nextWaypoint.get())
            visited.push_back(d->nextWaypoint->name());
    }
    EXPECT_EQ(countLogged(w, kNoWaypoint), 0u);
    ASSERT_GT(visited.size(), 20u);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), doomedName), 0);
}

// The bob must swing around the starting height and not drift. Ten minutes bring out even a small
// bias: 0.0001 a step would add up to 3 over 30000 steps, far beyond the 0.51 allowed.
TEST_F(Machine, RandomMotionBobsWithinItsMagnitudeForTenMinutes) {
    for (const char* motion : {"Simple", "Sine"}) {
        auto* d =
            load(std::string(R"({"name":"Drone","position":[0,6,0],"components":[{"type":"Test.DroneBody"},
            {"type":"FlyingDroneScript","userMode":"Maintain","motionMagMax":0.5,"motionMagDelta":0.1,
             "motionTimeIncr":0.01,"userMotionMode":")") +
                 motion + R"("}]})");
        // Both extremes start at the drone's own height, so they widen only when it really moves.
        float low = 6, high = 6;
        for (int i = 0; i < kTenMinutes; ++i) {
            steps();
            low = std::min(low, at(d).y);
            high = std::max(high, at(d).y);
        }
        EXPECT_FLOAT_EQ(d->motionMagMax, 0.5f);
        EXPECT_GE(low, 6 - 0.51f) << motion;
        EXPECT_LE(high, 6 + 0.51f) << motion;
        // The lower bound on the swing is needed because a drone that never moved would pass both
        // limits above.
        EXPECT_GT(high - low, 0.4f) << motion << ": it does bob";
        EXPECT_EQ(at(d).x, 0.0f);
    }
}
