/*
 * Checks how three target strategies turn a raw target into the point a drone flies to, and how
 * the constrained one picks and advances the two waypoints it flies between. A test builds its own
 * DroneWorld, places waypoints and a drone, sets the drone's fields by hand and then calls the
 * strategy, so nothing carries over from one test to the next. The strategies take their state
 * from the drone's prevWaypoint, nextWaypoint and heightAboveWaypoint, which is why these are set
 * before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drone/target_strategies.h"
#include "support/drone_fixture.h"

using engine::Vec3;
using testing_support::DroneWorld;

TEST(DroneTargetDirect, EffectiveTargetIsTheRawTarget) {
    DroneWorld w;
    auto* drone = w.drone(Vec3(1, 2, 3));
    // A nonzero height makes a strategy that raised its result fail: y has to stay 8, not become
    // 12.
    drone->heightAboveWaypoint = 4;
    DroneTargetDirect s;
    EXPECT_EQ(s.GetEffectiveTarget(drone->transform(), Vec3(7, 8, 9), *drone), Vec3(7, 8, 9));
}

TEST(DroneTargetWaypoint, EffectiveTargetIsTheNextWaypointRaised) {
    DroneWorld w;
    auto* wp = w.waypoint("W", Vec3(5, 1, 5));
    auto* drone = w.drone(Vec3(0));
    drone->nextWaypoint = &wp->object();
    drone->heightAboveWaypoint = 2.5f;
    DroneTargetWaypoint s;
    // Two raw targets far apart must give the same point, the waypoint's y of 1 plus the height of
    // 2.5.
    EXPECT_EQ(s.GetEffectiveTarget(drone->transform(), Vec3(100, 0, 0), *drone), Vec3(5, 3.5f, 5));
    EXPECT_EQ(s.GetEffectiveTarget(drone->transform(), Vec3(-9, 9, 9), *drone), Vec3(5, 3.5f, 5));
}

namespace {

struct ConstrainedRow {
    const char* what;
    Vec3 P, N;
    std::vector<Vec3> nextLinks;  // N's neighbours after P
    std::vector<Vec3> prevLinks;  // P's neighbours after N
    Vec3 T;
    Vec3 expected;  // before the raise by heightAboveWaypoint
};

}  // namespace

// A junction wins when a segment leaving it is closer to T than the segment P-N. For T (8, 0, 6),
// P-N is 6 away and the segment from N to (10, 0, 10) only 2, so the drone flies to N.
TEST(DroneTargetConstrained, EffectiveTargetBranches) {
    const ConstrainedRow rows[] = {
        {"target within 1 of both ends of a short segment: P wins",
         {0, 0, 0},
         {1.5f, 0, 0},
         {},
         {},
         {0.75f, 0, 0.1f},
         {0, 0, 0}},
        {"target within 1 of N only", {0, 0, 0}, {10, 0, 0}, {}, {}, {9.5f, 0, 0.5f}, {10, 0, 0}},
        {"exactly 1 from P is not within: the segment point",
         {0, 0, 0},
         {10, 0, 0},
         {},
         {},
         {1, 0, 0},
         {1, 0, 0}},
        {"exactly 1 from N is not within: the segment point",
         {0, 0, 0},
         {10, 0, 0},
         {},
         {},
         {9, 0, 0},
         {9, 0, 0}},
        {"the 1 m test is three-dimensional", {0, 0, 0}, {10, 0, 0}, {}, {}, {0.5f, 3, 0}, {0.5f, 0, 0}},
        {"target beside the segment",
         {0, 0, 0},
         {10, 0, 0},
         {{10, 0, 30}},
         {{0, 0, 30}},
         {4, 0, 3},
         {4, 0, 0}},
        {"target beyond N: clamped to N", {0, 0, 0}, {10, 0, 0}, {}, {}, {15, 0, 0}, {10, 0, 0}},
        {"target before P: clamped to P", {0, 0, 0}, {10, 0, 0}, {}, {}, {-6, 0, 2}, {0, 0, 0}},
        {"a segment leaving N lies closer: fly to N",
         {0, 0, 0},
         {10, 0, 0},
         {{10, 0, 10}},
         {{0, 0, -30}},
         {8, 0, 6},
         {10, 0, 0}},
        {"a segment leaving P lies closer: fly to P",
         {0, 0, 0},
         {10, 0, 0},
         {{10, 0, -30}},
         {{0, 0, 10}},
         {2, 0, 6},
         {0, 0, 0}},
        {"both junction segments equally close: stay on the segment",
         {0, 0, 0},
         {10, 0, 0},
         {{10, 0, 10}},
         {{0, 0, 10}},
         {5, 0, 12},
         {5, 0, 0}},
        {"N's only way on is back to P: d1 equals d0, no junction wins",
         {0, 0, 0},
         {10, 0, 0},
         {},
         {{0, 0, -30}},
         {6, 0, 7},
         {6, 0, 0}},
        {"three-dimensional segment", {0, 0, 0}, {10, 10, 0}, {}, {}, {0, 10, 0}, {5, 5, 0}},
    };
    for (const ConstrainedRow& r : rows) {
        DroneWorld w;
        auto* p = w.waypoint("P", r.P);
        auto* n = w.waypoint("N", r.N);
        // The mutual link goes in before the row's own neighbours, so with both extra lists empty
        // each end has just the other end as neighbour.
        DroneWorld::linkBoth(p, n);
        int i = 0;
        for (const Vec3& q : r.nextLinks) DroneWorld::link(n, {w.waypoint("n" + std::to_string(i++), q)});
        for (const Vec3& q : r.prevLinks) DroneWorld::link(p, {w.waypoint("p" + std::to_string(i++), q)});
        auto* drone = w.drone(Vec3(3, 0, -5));
        drone->prevWaypoint = &p->object();
        drone->nextWaypoint = &n->object();
        drone->heightAboveWaypoint = 2;
        DroneTargetConstrained s;
        const Vec3 got = s.GetEffectiveTarget(drone->transform(), r.T, *drone);
        // Rows store the point unraised, so the height of 2 is added here. In the last row T (0,
        // 10, 0) projects halfway along the segment, to (5, 5, 0), and y 7 is expected.
        EXPECT_NEAR(glm::distance(got, r.expected + Vec3(0, 2, 0)), 0.0f, 1e-4f)
            << r.what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
}

TEST(DroneTargetConstrained, InitTakesTheNearestWaypointAndItsNearestNeighbour) {
    DroneWorld w;
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(20, 0, 0));
    auto* c = w.waypoint("C", Vec3(40, 0, 0));
    DroneWorld::linkBoth(a, b);
    DroneWorld::linkBoth(b, c);
    auto* drone = w.drone(Vec3(26, 4, 1));
    drone->nextWaypoint = &a->object();
    DroneTargetConstrained s;
    s.DroneTargetInit(*drone);
    EXPECT_EQ(drone->nextWaypoint.get(), &b->object());
    EXPECT_EQ(drone->prevWaypoint.get(), &c->object());
}

TEST(DroneTargetConstrained, AdvanceFromTheWaypointBehindCanTurnTheDroneBack) {
    DroneWorld w;
    auto* p = w.waypoint("P", Vec3(0, 0, 0));
    auto* n = w.waypoint("N", Vec3(10, 0, 0));
    auto* back = w.waypoint("Back", Vec3(-10, 0, 0));
    DroneWorld::link(p, {n, back});
    DroneWorld::link(n, {p});
    auto* drone = w.drone(Vec3(0, 0, 1));
    drone->prevWaypoint = &p->object();
    drone->nextWaypoint = &n->object();
    DroneTargetConstrained s;
    // The target is 2 from the segment P-Back and about 8.2 from P-N, whose closest point is P, so
    // Back becomes the next waypoint. The mirrored target below reverses the choice.
    s.AdvanceWaypoints(&p->object(), Vec3(-8, 0, 2), *drone);
    EXPECT_EQ(drone->prevWaypoint.get(), &p->object());
    EXPECT_EQ(drone->nextWaypoint.get(), &back->object());
    s.AdvanceWaypoints(&p->object(), Vec3(8, 0, 2), *drone);
    EXPECT_EQ(drone->nextWaypoint.get(), &n->object());
}

TEST(DroneTargetConstrained, WithoutAPreviousWaypointHeadsForTheNextOne) {
    DroneWorld w;
    auto* n = w.waypoint("N", Vec3(10, 0, 0));
    auto* drone = w.drone(Vec3(0, 5, 0));
    DroneTargetConstrained s;
    EXPECT_EQ(s.GetEffectiveTarget(drone->transform(), Vec3(3, 3, 3), *drone), Vec3(0, 5, 0))
        << "no waypoints";
    // prevWaypoint stays unset, so there is no segment to project onto and the raw target has no
    // say.
    drone->nextWaypoint = &n->object();
    drone->heightAboveWaypoint = 1;
    EXPECT_EQ(s.GetEffectiveTarget(drone->transform(), Vec3(3, 3, 3), *drone), Vec3(10, 1, 0));
}
