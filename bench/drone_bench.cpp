// Drone waypoint search figures: NearestWaypoint over graphs of 10 to 10,000 waypoints with three
// links each, against the plain search that keeps its visited waypoints in a list. Run:
//   build/default/bench/drone_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game.h"
#include "drone/drone_waypoint.h"
#include "platform/engine.h"
#include "side_by_side.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The raw pointers lead into the world held beside them, so they are good only while it lives.
// Returning a Graph by value moves the unique_ptr and leaves the world where it is.
struct Graph {
    std::unique_ptr<engine::World> world;
    std::vector<DroneWaypointScript*> waypoints;
};

// Waypoints scattered over a square kilometre; each links to the next one round a ring, to one a few
// places on and to one at random, so the graph is connected with three links a waypoint.
Graph makeGraph(int n) {
    Graph g;
    g.world = std::make_unique<engine::World>(app::gameRegistry(), engine::WorldOptions{});
    // The fixed seed gives the same graph for the same n, so the separate benchmarks search alike.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(0.0f, 1000.0f);
    for (int i = 0; i < n; ++i) {
        SceneObject* o = g.world->createObject("WP");
        o->transform().setPosition(Vec3(coord(rng), coord(rng) * 0.05f, coord(rng)));
        g.waypoints.push_back(o->addComponent<DroneWaypointScript>());
    }
    std::uniform_int_distribution<int> pick(0, n - 1);
    // Links need a second pass because they point ahead to waypoints that must already exist.
    for (int i = 0; i < n; ++i) {
        auto& list = g.waypoints[i]->waypointList;
        // This ring link comes first, so a depth-first search from waypoint 0 runs 0, 1, 2 and on
        // to n - 1 before it turns back: it reaches the whole graph and goes n levels deep.
        list.emplace_back(&g.waypoints[(i + 1) % n]->object());
        list.emplace_back(&g.waypoints[(i + 7) % n]->object());
        // The pick may be the waypoint itself or one already linked; the visited checks skip it.
        list.emplace_back(&g.waypoints[pick(rng)]->object());
    }
    return g;
}

// The search as first written: recursion and a visited list scanned for every link.
SceneObject* visitWithList(DroneWaypointScript* w, const Vec3& p, std::vector<SceneObject*>& visited) {
    SceneObject* best = &w->object();
    float bestDistance = glm::distance(p, best->transform().position());
    // Marked before its links are followed, or the ring would lead back here and recurse without
    // end.
    visited.push_back(best);
    for (const auto& ref : w->waypointList) {
        SceneObject* n = ref.get();
        if (std::find(visited.begin(), visited.end(), n) != visited.end()) continue;
        SceneObject* c = visitWithList(n->getComponent<DroneWaypointScript>(), p, visited);
        const float d = glm::distance(p, c->transform().position());
        // The strict comparison keeps the earlier waypoint on a tie; FlatGraph::nearest does the
        // same, link for link.
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void BM_NearestWaypoint(benchmark::State& state) {
    Graph g = makeGraph(static_cast<int>(state.range(0)));
    const Vec3 p(500, 20, 500);
    for (auto _ : state) benchmark::DoNotOptimize(g.waypoints[0]->NearestWaypoint(p));
    state.SetComplexityN(state.range(0));
}

void BM_NearestWaypointVisitedList(benchmark::State& state) {
    Graph g = makeGraph(static_cast<int>(state.range(0)));
    const Vec3 p(500, 20, 500);
    std::vector<SceneObject*> check;
    if (visitWithList(g.waypoints[0], p, check) != g.waypoints[0]->NearestWaypoint(p))
        state.SkipWithError("the two searches disagree");
    for (auto _ : state) {
        // A fresh list each pass: with the last one's entries every link would be skipped and
        // waypoint 0 returned. Its growth is therefore part of the timing.
        std::vector<SceneObject*> visited;
        benchmark::DoNotOptimize(visitWithList(g.waypoints[0], p, visited));
    }
    state.SetComplexityN(state.range(0));
}

// The limit: the same depth-first search over plain arrays of positions and links, built once.
struct FlatGraph {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> first, links;
    // Holds the number of the last search that reached each waypoint, so a new search needs only a
    // higher number, not a clearing pass. Searches count from 1, so the initial 0 means not
    // reached.
    std::vector<std::uint64_t> visited;
    std::uint64_t search = 0;

    explicit FlatGraph(const Graph& g) {
        const std::size_t n = g.waypoints.size();
        std::unordered_map<const SceneObject*, std::uint32_t> number;
        // All waypoints are numbered before any link is translated, since links point ahead; at()
        // throws for a target outside the graph.
        for (std::size_t i = 0; i < n; ++i) number[&g.waypoints[i]->object()] = static_cast<std::uint32_t>(i);
        for (std::size_t i = 0; i < n; ++i) {
            positions.push_back(g.waypoints[i]->transform().position());
            first.push_back(static_cast<std::uint32_t>(links.size()));
            for (const auto& ref : g.waypoints[i]->waypointList) links.push_back(number.at(ref.get()));
        }
        // One entry past the last waypoint closes its range: 10 waypoints give 11 entries, ending
        // in 30.
        first.push_back(static_cast<std::uint32_t>(links.size()));
        visited.assign(n, 0);
    }

    std::uint32_t nearest(std::uint32_t start, const Vec3& p) {
        struct Frame {
            // `next` is an index into links, not a waypoint; `node` and `best` are waypoints.
            std::uint32_t node, next, best;
            float bestDistance;
        };
        ++search;
        std::vector<Frame> stack;
        auto visit = [&](std::uint32_t i) {
            visited[i] = search;
            stack.push_back({i, first[i], i, glm::distance(p, positions[i])});
        };
        visit(start);
        std::uint32_t result = start;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < first[f.node + 1]) {
                // `next` moves on before visit() pushes, because the push may reallocate the stack
                // and leave f dangling. Nothing may touch f after it.
                const std::uint32_t j = links[f.next++];
                if (visited[j] != search) visit(j);
                continue;
            }
            // All links are done, so the answer is copied out before the pop destroys its frame,
            // then offered to the parent.
            result = f.best;
            stack.pop_back();
            if (stack.empty()) break;
            Frame& parent = stack.back();
            const float d = glm::distance(p, positions[result]);
            if (d < parent.bestDistance) {
                parent.best = result;
                parent.bestDistance = d;
            }
        }
        return result;
    }
};

// NearestWaypoint against the flat-array search, per waypoint.
void BM_NearestWaypointVsFlatArrays(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Graph g = makeGraph(n);
    FlatGraph flat(g);
    const Vec3 p(500, 20, 500);
    // Compares object pointers, so both searches must settle on the same waypoint, not merely on
    // an equal distance.
    const bool agree = &g.waypoints[flat.nearest(0, p)]->object() == g.waypoints[0]->NearestWaypoint(p);
    if (!bench::sameWork(state, agree,
                         agree ? "both searches find the same waypoint of " + std::to_string(n)
                               : std::string("the two searches disagree")))
        return;
    bench::sideBySide(
        state, [&] { benchmark::DoNotOptimize(g.waypoints[0]->NearestWaypoint(p)); },
        [&] { benchmark::DoNotOptimize(flat.nearest(0, p)); }, n);
}
BENCHMARK(BM_NearestWaypointVsFlatArrays)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

}  // namespace

BENCHMARK(BM_NearestWaypoint)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(BM_NearestWaypointVisitedList)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

BENCHMARK_MAIN();
