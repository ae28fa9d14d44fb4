/*
 * Checks the graph queries of DroneWaypointScript: a random neighbour, the nearest waypoint
 * reachable over links, and the nearest neighbour measured to its position or to the segment
 * leading to it. The tests build small graphs, one-way with link and two-way with linkBoth, and
 * compare the scene objects returned. Ties matter throughout, since the order of waypointList
 * decides them. The last two tests hold NearestWaypoint against a plain recursive search, first on
 * random graphs and then on one graph that is edited between searches, so that search sets the
 * expected result and tie order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "support/drone_fixture.h"

using engine::SceneObject;
using engine::Vec3;
using testing_support::DroneWorld;

namespace {

class Waypoints : public ::testing::Test {
  protected:
    DroneWorld w;
    // Queries return the scene object that carries the script, so expectations are converted
    // through this.
    SceneObject* obj(DroneWaypointScript* s) { return &s->object(); }
};

}  // namespace

TEST_F(Waypoints, RandomNeighborDrawsFromTheListLessTheFirstOmit) {
    auto* a = w.waypoint("A", Vec3(0));
    auto* x = w.waypoint("X", Vec3(1, 0, 0));
    auto* y = w.waypoint("Y", Vec3(2, 0, 0));
    auto* z = w.waypoint("Z", Vec3(3, 0, 0));
    auto* other = w.waypoint("W", Vec3(4, 0, 0));
    struct Row {
        const char* what;
        std::vector<DroneWaypointScript*> list;
        DroneWaypointScript* omit;
        std::vector<DroneWaypointScript*> drawnFrom;  // the working list, in its order
    };
    const Row rows[] = {
        {"(X, Y) omit X", {x, y}, x, {y}},
        {"(X) omit X: a dead end sends the drone back", {x}, x, {x}},
        {"(X, Y, Z) omit W, not listed", {x, y, z}, other, {x, y, z}},
        {"(X, Y, Z) omit none", {x, y, z}, nullptr, {x, y, z}},
        {"(X, Y, Z) omit Y keeps the order of the rest", {x, y, z}, y, {x, z}},
        {"(X, Y, X) omit X drops only the first X", {x, y, x}, x, {y, x}},
    };
    for (const Row& r : rows) {
        // One waypoint serves all rows, so the links of the row before must go first.
        a->waypointList.clear();
        for (auto* n : r.list) DroneWorld::link(a, {n});
        // Both generators start from the same seed: random drives the query, while twin predicts
        // the index it will draw. This holds randomNeighbor to one range draw over the working
        // list per call; a second draw would put the two out of step from then on.
        engine::Random random, twin;
        random.seed(31);
        twin.seed(31);
        for (int i = 0; i < 40; ++i) {
            SceneObject* expected = obj(r.drawnFrom[twin.range(0, static_cast<int>(r.drawnFrom.size()))]);
            ASSERT_EQ(a->randomNeighbor(r.omit ? obj(r.omit) : nullptr, random), expected)
                << r.what << ", draw " << i;
        }
        EXPECT_EQ(a->waypointList.size(), r.list.size()) << r.what << ": the list itself never changes";
    }
}

TEST_F(Waypoints, RandomNeighborDrawsEveryEntryOfTheWorkingList) {
    auto* a = w.waypoint("A", Vec3(0));
    auto* x = w.waypoint("X", Vec3(1, 0, 0));
    auto* y = w.waypoint("Y", Vec3(2, 0, 0));
    auto* z = w.waypoint("Z", Vec3(3, 0, 0));
    auto* other = w.waypoint("W", Vec3(4, 0, 0));
    DroneWorld::link(a, {x, y, z});
    w->random().seed(42);
    std::map<SceneObject*, int> seen;
    // No generator is passed, so the draw comes from the world's own, seeded above. W is not a
    // neighbour, which leaves all three entries in play.
    for (int i = 0; i < 300; ++i) ++seen[a->randomNeighbor(obj(other))];
    EXPECT_EQ(seen.size(), 3u);
    // 300 draws over three entries average 100 each; a bound of 60 leaves room for chance but
    // catches an entry that is hardly ever drawn.
    for (auto* s : {x, y, z}) EXPECT_GT(seen[obj(s)], 60) << s->object().name();
}

TEST_F(Waypoints, RandomNeighborIsRepeatableWithTheSameSeed) {
    auto* a = w.waypoint("A", Vec3(0));
    auto* x = w.waypoint("X", Vec3(1, 0, 0));
    auto* y = w.waypoint("Y", Vec3(2, 0, 0));
    auto* z = w.waypoint("Z", Vec3(3, 0, 0));
    DroneWorld::link(a, {x, y, z});
    auto draw = [&](unsigned seed) {
        // Reseeding inside the lambda restarts the sequence, so two calls with 99 must give the
        // same twenty picks.
        w->random().seed(seed);
        std::vector<SceneObject*> out;
        for (int i = 0; i < 20; ++i) out.push_back(a->randomNeighbor(obj(y)));
        return out;
    };
    const auto first = draw(99);
    EXPECT_EQ(draw(99), first);
    for (SceneObject* o : first) EXPECT_NE(o, obj(y));
}

TEST_F(Waypoints, RandomNeighborOfADeadEndIsNone) {
    auto* a = w.waypoint("A", Vec3(0));
    // With no neighbours there is nothing to fall back on, unlike a list holding just the omitted
    // one, which still returns it.
    EXPECT_EQ(a->randomNeighbor(nullptr), nullptr);
}

TEST_F(Waypoints, NearestWaypointSearchesTheWholeCyclicGraph) {
    // A -> B -> C -> D -> A, plus C -> A: every cycle must end the search.
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(10, 0, 0));
    auto* c = w.waypoint("C", Vec3(10, 0, 10));
    auto* d = w.waypoint("D", Vec3(0, 0, 10));
    DroneWorld::link(a, {b});
    DroneWorld::link(b, {c});
    DroneWorld::link(c, {d, a});
    DroneWorld::link(d, {a});
    // The way to D leads through B, which at about 12.7 is farther from the point than A at about
    // 9.1. A search that followed links only while they came closer would stop at A and miss D,
    // 1.4 away.
    EXPECT_EQ(a->NearestWaypoint(Vec3(1, 0, 9)), obj(d));
    EXPECT_EQ(c->NearestWaypoint(Vec3(9, 5, 1)), obj(b));
    EXPECT_EQ(b->NearestWaypoint(Vec3(-3, 0, -3)), obj(a));
}

TEST_F(Waypoints, NearestWaypointTiesGoToTheFirstFound) {
    // B and D lie at the same distance from q, nearer than A and C; whichever the search meets first wins.
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(10, 0, 0));
    auto* c = w.waypoint("C", Vec3(30, 0, 30));
    auto* d = w.waypoint("D", Vec3(0, 0, 10));
    DroneWorld::linkBoth(a, b);
    DroneWorld::linkBoth(b, c);
    DroneWorld::linkBoth(c, d);
    DroneWorld::linkBoth(d, a);
    EXPECT_EQ(a->NearestWaypoint(Vec3(25, 0, 25)), obj(c));
    const Vec3 q(6, 0, 6);  // equidistant from B and D, and nearer either than A or C
    // B and D are both about 7.2 from q and A about 8.5. A was linked to B before D, so B is met
    // first.
    EXPECT_EQ(a->NearestWaypoint(q), obj(b));
    EXPECT_EQ(c->NearestWaypoint(q), obj(b)) << "C lists B before D";
    // Reversing C's list flips the tie, so the result follows list order and not the order in
    // which waypoints were created.
    c->waypointList = {&d->object(), &b->object()};
    EXPECT_EQ(c->NearestWaypoint(q), obj(d)) << "now D comes first";
}

TEST_F(Waypoints, NearestWaypointLetsAWaypointBeatItsOwnSubtreeOnATie) {
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(2, 0, 0));
    auto* c = w.waypoint("C", Vec3(2, 0, 0));  // same spot as B, reached through B
    DroneWorld::link(a, {b});
    DroneWorld::link(b, {c});
    // B and C are both 1 away. A waypoint is measured before the ones behind it, and an equal
    // distance does not replace the best so far.
    EXPECT_EQ(a->NearestWaypoint(Vec3(3, 0, 0)), obj(b));
}

TEST_F(Waypoints, NearestWaypointFollowsOnlyOutgoingLinks) {
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(10, 0, 0));
    DroneWorld::link(b, {a});
    // B lies exactly on the point, yet A has no links, so the search ends with A itself.
    EXPECT_EQ(a->NearestWaypoint(Vec3(10, 0, 0)), obj(a)) << "B is not reachable from A";
    EXPECT_EQ(b->NearestWaypoint(Vec3(1, 0, 0)), obj(a));
}

TEST_F(Waypoints, NearestNeighborToPointTiesGoToTheLowestIndex) {
    auto* a = w.waypoint("A", Vec3(0));
    EXPECT_EQ(a->NearestNeighborToPoint(Vec3(1)), nullptr);
    auto* x = w.waypoint("X", Vec3(5, 0, 0));
    auto* y = w.waypoint("Y", Vec3(-5, 0, 0));
    auto* z = w.waypoint("Z", Vec3(0, 0, 4));
    DroneWorld::link(a, {x, y, z});
    // X and Y are both about 5.8 from the point and Z is 7 away, so list order alone decides.
    EXPECT_EQ(a->NearestNeighborToPoint(Vec3(0, 0, -3)), obj(x)) << "X and Y tie; X comes first";
    EXPECT_EQ(a->NearestNeighborToPoint(Vec3(0, 0, 3)), obj(z));
    EXPECT_EQ(a->NearestNeighborToPoint(Vec3(-4, 0, 0)), obj(y));
}

TEST_F(Waypoints, NearestConstrainedNeighborPrefersTheSegmentPassingClose) {
    auto* a = w.waypoint("A", Vec3(0));
    EXPECT_EQ(a->NearestConstrainedNeighborToPoint(Vec3(1)), nullptr);
    auto* far = w.waypoint("Far", Vec3(100, 0, 0));
    DroneWorld::link(a, {far});
    // The point is 50 away from the only segment, so no distance limit applies.
    EXPECT_EQ(a->NearestConstrainedNeighborToPoint(Vec3(0, 0, 50)), obj(far))
        << "a single neighbour always wins";
    auto* near = w.waypoint("Near", Vec3(0, 0, 8));
    DroneWorld::link(a, {near});
    // p lies 1 m off the long segment to Far but 10 m from Near itself and 49 m from Far.
    EXPECT_EQ(a->NearestConstrainedNeighborToPoint(Vec3(51, 0, 1)), obj(far));
    // The segment to Near is 1 away and the one to Far 6, so Near wins although it is listed
    // second.
    EXPECT_EQ(a->NearestConstrainedNeighborToPoint(Vec3(1, 0, 6)), obj(near));
    // On the shared end both segments pass through p: the lower index wins.
    EXPECT_EQ(a->NearestConstrainedNeighborToPoint(Vec3(-2, 0, -2)), obj(far));
}

namespace {

// The search as first written, recursive with a visited list, skipping entries that are not (or no
// longer) waypoints.
SceneObject* visitLiveWithList(DroneWaypointScript* w, const Vec3& p, std::vector<SceneObject*>& visited) {
    // The waypoint itself is the first candidate and gives way only to a strictly smaller
    // distance. On a tie it therefore beats what lies behind it, and an earlier link beats a later
    // one.
    SceneObject* best = &w->object();
    float bestDistance = glm::distance(p, best->transform().position());
    // Marked before its links are followed, so a cycle leading back here ends. The list is shared
    // by the whole recursion and must be empty when a search starts.
    visited.push_back(best);
    for (const auto& ref : w->waypointList) {
        SceneObject* n = ref.get();
        auto* nw = n ? n->getComponent<DroneWaypointScript>() : nullptr;
        if (!nw || std::find(visited.begin(), visited.end(), n) != visited.end()) continue;
        // c is the best of all that was newly reached through n, which need not be n.
        SceneObject* c = visitLiveWithList(nw, p, visited);
        const float d = glm::distance(p, c->transform().position());
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

TEST_F(Waypoints, NearestWaypointAgreesWithTheVisitedListSearchOnRandomGraphs) {
    // A fixed seed makes a failing round repeat.
    std::mt19937 rng(2024);
    for (int round = 0; round < 30; ++round) {
        DroneWorld g;
        // Few distinct grid spots, so many waypoints tie on distance.
        std::uniform_int_distribution<int> spot(0, 4);
        // Graphs grow from 5 waypoints to 92.
        const int n = 5 + round * 3;
        std::vector<DroneWaypointScript*> wps;
        for (int i = 0; i < n; ++i)
            wps.push_back(g.waypoint("W" + std::to_string(i), Vec3(spot(rng), 0, spot(rng))));
        std::uniform_int_distribution<int> pick(0, n - 1);
        // Inside this loop w hides the fixture's member. The random links may repeat or lead from
        // a waypoint to itself, and some waypoints may be out of reach; both searches must treat
        // this alike.
        for (auto* w : wps)
            for (int k = 0; k < 3; ++k) DroneWorld::link(w, {wps[pick(rng)]});
        for (int q = 0; q < 5; ++q) {
            // The half step puts the point midway between two grid columns: at x = 2.5, columns 2
            // and 3 tie.
            const Vec3 p(spot(rng) + 0.5f, 0, spot(rng));
            DroneWaypointScript* from = wps[pick(rng)];
            std::vector<SceneObject*> visited;
            ASSERT_EQ(from->NearestWaypoint(p), visitLiveWithList(from, p, visited)) << "round " << round;
        }
    }
}

// The search reads an index of the graph kept between searches; every change between two searches
// shows in the next one as it would in the search over the objects.
TEST_F(Waypoints, NearestWaypointFollowsEveryChangeOfTheGraphBetweenSearches) {
    auto* a = w.waypoint("A", Vec3(0, 0, 0));
    auto* b = w.waypoint("B", Vec3(10, 0, 0));
    auto* c = w.waypoint("C", Vec3(20, 0, 0));
    SceneObject* plain = w->createObject("Plain");
    plain->transform().setPosition(Vec3(30, 0, 0));
    DroneWorld::link(a, {b});
    DroneWorld::link(b, {c});
    // The entry is in C's list before the object is a waypoint, so the searches must pass over it
    // until a later step adds the component.
    c->waypointList.emplace_back(plain);
    // The steps build on one another and must run in this order. At x = -4 the nearest is C once
    // it has moved to -5, then A when the replaced link cuts C off, then C again when B links to
    // it.
    const struct {
        const char* what;
        std::function<void()> change;
        Vec3 p;
    } steps[] = {
        {"as built", [] {}, Vec3(19, 0, 0)},
        {"a waypoint moved", [&] { c->transform().setPosition(Vec3(-5, 0, 0)); }, Vec3(-4, 0, 0)},
        {"a link replaced in place", [&] { b->waypointList[0] = &a->object(); }, Vec3(-4, 0, 0)},
        {"a link added", [&] { b->waypointList.emplace_back(&c->object()); }, Vec3(-4, 0, 0)},
        {"a plain object becomes a waypoint", [&] { plain->addComponent<DroneWaypointScript>(); },
         Vec3(29, 0, 0)},
        {"a waypoint destroyed",
         [&] {
             // The step leaves B's list alone, so its entry for C no longer leads to a waypoint
             // and must be skipped. Plain was reached through C and drops out too.
             w->destroy(&c->object());
             w.frames(1);
         },
         Vec3(-4, 0, 0)},
        {"a parent moved",
         [&] {
             // B's own position is not set here; it moves through its new parent, so the search
             // has to notice a change higher up the hierarchy.
             b->transform().setParent(&w->createObject("Carrier")->transform());
             b->transform().parent()->setPosition(Vec3(-10, 0, 0));
         },
         Vec3(-1, 0, 0)},
    };
    for (const auto& s : steps) {
        s.change();
        std::vector<SceneObject*> visited;
        SceneObject* expected = visitLiveWithList(a, s.p, visited);
        EXPECT_EQ(a->NearestWaypoint(s.p), expected) << s.what;
        // The second search runs with nothing changed since the first and must give the same
        // answer.
        EXPECT_EQ(a->NearestWaypoint(s.p), expected) << s.what << ", searched again";
    }
}
