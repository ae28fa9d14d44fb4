/*
 * Flies five drones through a fixed yard and compares their sampled poses with a stored recording,
 * to catch unintended changes in flight behaviour. The flight yields one flat list of floats,
 * ordered by sample, then drone, then seven pose values. The same list is either written to the
 * golden file or compared with it, so the yard, seed, step counts and drone order must all match
 * those used for the recording.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/drone_fixture.h"

using engine::Quat;
using engine::Vec3;
using testing_support::DroneWorld;

// A patrol recorded step by step: with every travel and motion strategy the drones keep the positions
// and rotations in tests/drone/golden/patrol.txt to 1e-5. M120_RECORD_GOLDEN=1 writes the file anew.
namespace {

// Each drone uses a different mix of travel and motion settings. E links to C alone, and the
// follower chases a drone that is itself patrolling, so its path depends on that one's.
const char* kPatrolYard = R"({"objects":[
    {"name":"A","position":[0,2,0],"components":[{"type":"DroneWaypointScript","waypointList":["B","D"]}]},
    {"name":"B","position":[18,4,3],"components":[{"type":"DroneWaypointScript","waypointList":["A","C"]}]},
    {"name":"C","position":[20,3,22],"components":[{"type":"DroneWaypointScript","waypointList":["B","D","E"]}]},
    {"name":"D","position":[-3,5,17],"components":[{"type":"DroneWaypointScript","waypointList":["C","A"]}]},
    {"name":"E","position":[35,6,30],"components":[{"type":"DroneWaypointScript","waypointList":["C"]}]},
    {"name":"Incremental","position":[1,0,1],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"A","userMotionMode":"Simple",
         "motionMagMax":0.4,"motionMagDelta":0.1,"motionTimeIncr":0.01}]},
    {"name":"Direct","position":[19,1,2],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"B","userTravelMode":"Direct",
         "journeyDeltaHoriz":0.002,"journeyDeltaRotate":0.01,"userMotionMode":"Sine","motionMagMax":0.3,
         "motionMagDelta":0.1,"motionTimeIncr":0.02}]},
    {"name":"TurnThenMove","position":[-2,3,15],"rotation":[0,130,0],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"D","userTravelMode":"TurnThenMove",
         "journeyDeltaHoriz":0.003,"journeyDeltaRotate":0.02,"userMotionMode":"None"}]},
    {"name":"Follower","position":[5,3,5],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Follow","followee":"Incremental","nextWaypoint":"A"}]},
    {"name":"Tilted","position":[30,2,28],"rotation":[12,40,-7],"components":[{"type":"Test.DroneBody"},
        {"type":"FlyingDroneScript","userMode":"Patrol","nextWaypoint":"E","userTravelMode":"Incremental"}]}]})";

// This order fixes the layout of the golden file; changing it calls for a new recording.
const char* kDrones[] = {"Incremental", "Direct", "TurnThenMove", "Follower", "Tilted"};
// 6000 steps sampled every 20 make 300 samples, and 300 * 5 drones * 7 values = 10500 numbers in
// the file.
constexpr int kSteps = 6000;
constexpr int kEvery = 20;

std::string goldenPath() {
    return std::string(M120_TEST_DIR) + "/drone/golden/patrol.txt";
}

std::vector<float> flyPatrol() {
    DroneWorld w;
    EXPECT_TRUE(w.loadScene(kPatrolYard));
    // Patrols choose their next waypoint at random, so the seed is set before the first frame to
    // make each run take the same route.
    w->random().seed(11);
    std::vector<float> out;
    for (int i = 1; i <= kSteps; ++i) {
        w->runFrame(w->time().physicsDelta());
        // Keeps steps 20, 40 and so on up to 6000.
        if (i % kEvery) continue;
        for (const char* name : kDrones) {
            const engine::Transform& t = w.object(std::string("/") + name).transform();
            const Vec3 p = t.position();
            Quat q = t.rotation();
            // q and -q are the same rotation. Choosing the one with w not negative stops a mere
            // change of sign from counting as a difference.
            if (q.w < 0) q = -q;
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return out;
}

}  // namespace

TEST(DroneGolden, APatrolKeepsItsRecordedPositionsAndRotations) {
    const std::vector<float> got = flyPatrol();
    // The variable's presence is what counts, so even a value of 0 records. Recording skips the
    // comparison.
    if (std::getenv("M120_RECORD_GOLDEN")) {
        std::ofstream f(goldenPath());
        // Nine significant digits are enough to read back the very same float.
        f.precision(9);
        for (float v : got) f << v << '\n';
        GTEST_SKIP() << "recorded " << goldenPath();
    }
    std::ifstream f(goldenPath());
    ASSERT_TRUE(f) << goldenPath();
    std::vector<float> want;
    // Reading stops at the end or at the first text that is not a number; the size check below
    // then reports a short file.
    for (float v; f >> v;) want.push_back(v);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Turns the flat index back into its place. Index 37 is sample 5, value 2: drone 0, z
        // position, at step (5 / 5 + 1) * 20 = 40.
        const std::size_t sample = i / 7, drone = sample % std::size(kDrones);
        // The tolerance grows with values above 1: an expected 35 allows 3.5e-4, while anything
        // within ±1 gets 1e-5.
        ASSERT_NEAR(got[i], want[i], 1e-5f * std::max(1.0f, std::abs(want[i])))
            << kDrones[drone] << " at step " << (sample / std::size(kDrones) + 1) * kEvery << ", value "
            << i % 7;
    }
}
