// Drone waypoint search figures: NearestWaypoint over graphs of 10 to 10,000 waypoints with three
// links each, against the plain search that keeps its visited waypoints in a list. Run:
//   build/default/bench/drone_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "app/game.h"
#include "drone/drone_waypoint.h"
#include "platform/engine.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

struct Graph {
    std::unique_ptr<engine::World> world;
    std::vector<DroneWaypointScript*> waypoints;
};

// Waypoints scattered over a square kilometre; each links to the next one round a ring, to one a few
// places on and to one at random, so the graph is connected with three links a waypoint.
Graph makeGraph(int n) {
    Graph g;
    g.world = std::make_unique<engine::World>(app::gameRegistry(), engine::WorldOptions{});
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(0.0f, 1000.0f);
    for (int i = 0; i < n; ++i) {
        SceneObject* o = g.world->createObject("WP");
        o->transform().setPosition(Vec3(coord(rng), coord(rng) * 0.05f, coord(rng)));
        g.waypoints.push_back(o->addComponent<DroneWaypointScript>());
    }
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int i = 0; i < n; ++i) {
        auto& list = g.waypoints[i]->waypointList;
        list.emplace_back(&g.waypoints[(i + 1) % n]->object());
        list.emplace_back(&g.waypoints[(i + 7) % n]->object());
        list.emplace_back(&g.waypoints[pick(rng)]->object());
    }
    return g;
}

// The search as first written: recursion and a visited list scanned for every link.
SceneObject* visitWithList(DroneWaypointScript* w, const Vec3& p, std::vector<SceneObject*>& visited) {
    SceneObject* best = &w->object();
    float bestDistance = glm::distance(p, best->transform().position());
    visited.push_back(best);
    for (const auto& ref : w->waypointList) {
        SceneObject* n = ref.get();
        if (std::find(visited.begin(), visited.end(), n) != visited.end()) continue;
        SceneObject* c = visitWithList(n->getComponent<DroneWaypointScript>(), p, visited);
        const float d = glm::distance(p, c->transform().position());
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
        std::vector<SceneObject*> visited;
        benchmark::DoNotOptimize(visitWithList(g.waypoints[0], p, visited));
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_NearestWaypoint)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(BM_NearestWaypointVisitedList)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

BENCHMARK_MAIN();
