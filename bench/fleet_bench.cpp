// Patrolling drones on one waypoint graph: 10, 100 and 1,000 drones with a quadcopter body (its ground
// ray every frame) and the tilt, one physics step a frame; the same drones without bodies; and a plain
// loop over the same maths (smoothing travel, yaw, bob, tilt samples and lean) on an array of structs,
// with, for drones with bodies, the same ground ray cast into a raw Bullet world holding the same
// ground. Each reports ns per drone per step, mean and p99. Run:
//   build/default/bench/fleet_bench
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "drone/drone_bodies.h"
#include "drone/drone_tilt.h"
#include "drone/drone_waypoint.h"
#include "drone/flying_drone.h"
#include "drone/geometry.h"
#include "platform/engine.h"
#include "side_by_side.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr int kGrid = 5;  // waypoints in a 5 × 5 grid, 20 m apart, linked to their neighbours
constexpr float kSpacing = 20.0f;
constexpr int kWarmUp = 150;
// The ground: a 400 m square slab 1 m thick, its top at y = 0.
const Vec3 kGroundCentre(40, -0.5f, 40);
const Vec3 kGroundSize(400, 1, 400);

Vec3 gridPoint(int i) {
    return Vec3((i % kGrid) * kSpacing, 5.0f + (i % 3), (i / kGrid) * kSpacing);
}

// `world` owns the objects, and the waypoint pointers are valid only as long as it lives.
struct Fleet {
    std::unique_ptr<engine::World> world;
    std::vector<DroneWaypointScript*> waypoints;
};

Fleet makeFleet(int n, bool bodies) {
    Fleet f;
    f.world = app::createHeadlessWorld(app::gameRegistry(), engine::WorldOptions{});
    engine::World& w = *f.world;
    SceneObject* ground = w.createObject("Ground");
    ground->transform().setPosition(kGroundCentre);
    ground->addComponent<engine::BoxCollider>()->setSize(kGroundSize);
    for (int i = 0; i < kGrid * kGrid; ++i) {
        SceneObject* o = w.createObject("WP");
        o->transform().setPosition(gridPoint(i));
        f.waypoints.push_back(o->addComponent<DroneWaypointScript>());
    }
    for (int i = 0; i < kGrid * kGrid; ++i) {
        const int x = i % kGrid, z = i / kGrid;
        auto& list = f.waypoints[i]->waypointList;
        if (x > 0) list.emplace_back(&f.waypoints[i - 1]->object());
        if (x < kGrid - 1) list.emplace_back(&f.waypoints[i + 1]->object());
        if (z > 0) list.emplace_back(&f.waypoints[i - kGrid]->object());
        if (z < kGrid - 1) list.emplace_back(&f.waypoints[i + kGrid]->object());
    }
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> jitter(-3, 3);
    for (int i = 0; i < n; ++i) {
        SceneObject* d = w.createObject("Drone");
        d->setLayer(engine::kIgnoreRaycastLayer);
        const Vec3 start = gridPoint(i % (kGrid * kGrid));
        d->transform().setPosition(
            Vec3(start.x + jitter(rng), 1 + std::abs(jitter(rng)), start.z + jitter(rng)));
        SceneObject* model = w.createObject("Model", d);
        if (bodies) d->addComponent<QuadCopterScript>();
        auto* drone = d->addComponent<FlyingDroneScript>();
        drone->userMode = DroneMode::Patrol;
        drone->nextWaypoint = &f.waypoints[(i * 7) % (kGrid * kGrid)]->object();
        if (bodies) d->addComponent<DroneTiltScript>()->assembly = model;
    }
    w.random().seed(5);
    for (int i = 0; i < kWarmUp; ++i) w.runFrame(w.time().physicsDelta());
    return f;
}

void report(benchmark::State& state, std::vector<double>& nsPerDrone) {
    std::sort(nsPerDrone.begin(), nsPerDrone.end());
    double sum = 0;
    for (double v : nsPerDrone) sum += v;
    state.counters["ns_per_drone_mean"] =
        nsPerDrone.empty() ? 0 : sum / static_cast<double>(nsPerDrone.size());
    state.counters["ns_per_drone_p99"] =
        nsPerDrone.empty() ? 0 : nsPerDrone[std::min(nsPerDrone.size() - 1, nsPerDrone.size() * 99 / 100)];
    state.SetComplexityN(state.range(0));
}

// Each frame is timed by hand because a p99 needs the single samples, which the library's own
// total does not give. n must be above zero, as it divides every sample.
void runFleet(benchmark::State& state, bool bodies) {
    const int n = static_cast<int>(state.range(0));
    Fleet f = makeFleet(n, bodies);
    engine::World& w = *f.world;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.runFrame(w.time().physicsDelta());
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / n);
    }
    report(state, samples);
}

void BM_PatrolWithBodiesAndTilt(benchmark::State& state) {
    runFleet(state, true);
}
void BM_PatrolStateMachineOnly(benchmark::State& state) {
    runFleet(state, false);
}

// The same per-step maths on plain structs: critically damped travel toward the next waypoint, the
// yaw turning toward it, the bob, the tilt's three samples and its eased lean.
struct PlainDrone {
    Vec3 pos, vel{0, 0, 0};
    float yaw = 0, yawVel = 0;
    int next = 0, prev = -1;
    float bob = 0, bobSign = 1, offset = 0;
    Vec3 p1{0, 0, 0}, p2{0, 0, 0}, p3{0, 0, 0};
    engine::Quat lean{1, 0, 0, 0};
    bool onGround = false;
    float distFromGround = 0, heightOfGround = 0;
};

// The ground alone in a raw Bullet collision world, for the plain drones' rays.
struct RawGround {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape shape{btVector3(kGroundSize.x / 2, kGroundSize.y / 2, kGroundSize.z / 2)};
    btCollisionObject ground;

    RawGround() {
        ground.setCollisionShape(&shape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                             btVector3(kGroundCentre.x, kGroundCentre.y, kGroundCentre.z)));
        world.addCollisionObject(&ground);
    }
    ~RawGround() { world.removeCollisionObject(&ground); }
};

struct PlainFleet {
    std::vector<Vec3> points;
    std::vector<std::vector<int>> links;
    std::vector<PlainDrone> drones;
    engine::Random random;
    std::unique_ptr<RawGround> ground;  // with bodies: each drone's ray a step

    PlainFleet(int n, bool bodies) : links(kGrid * kGrid), drones(n) {
        for (int i = 0; i < kGrid * kGrid; ++i) {
            points.push_back(gridPoint(i));
            const int x = i % kGrid, z = i / kGrid;
            if (x > 0) links[i].push_back(i - 1);
            if (x < kGrid - 1) links[i].push_back(i + 1);
            if (z > 0) links[i].push_back(i - kGrid);
            if (z < kGrid - 1) links[i].push_back(i + kGrid);
        }
        for (int i = 0; i < n; ++i) {
            drones[i].pos = gridPoint(i % (kGrid * kGrid));
            drones[i].next = (i * 7) % (kGrid * kGrid);
        }
        if (bodies) ground = std::make_unique<RawGround>();
        random.seed(5);
    }

    // The body's ground reading: one ray straight down, unlimited, its hit within 0.2 m is ground.
    void castToGround(PlainDrone& d) {
        const btVector3 from(d.pos.x, d.pos.y, d.pos.z), to(d.pos.x, d.pos.y - 1e5f, d.pos.z);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        ground->world.rayTest(from, to, hit);
        if (!hit.hasHit()) {
            d.onGround = false;
            d.distFromGround = d.heightOfGround = std::numeric_limits<float>::infinity();
            return;
        }
        d.distFromGround = hit.m_closestHitFraction * 1e5f;
        d.heightOfGround = hit.m_hitPointWorld.y();
        d.onGround = d.distFromGround <= 0.2f;
    }

    void step() {
        const float dt = 0.02f;
        for (PlainDrone& d : drones) {
            if (ground) castToGround(d);
            const Vec3 target = points[d.next];
            if (std::hypot(d.pos.x - target.x, d.pos.z - target.z) < 1) {
                const auto& l = links[d.next];
                int pick = l[random.range(0, static_cast<int>(l.size()))];
                if (pick == d.prev && l.size() > 1)
                    pick = l[(random.range(0, static_cast<int>(l.size()) - 1) + 1) % l.size()];
                d.prev = d.next;
                d.next = pick;
            }
            d.pos = engine::math::smoothDamp(d.pos, target, d.vel, 2.5f, 10, dt);
            float heading = d.yaw;
            engine::math::headingTowards(target - d.pos, heading);
            d.yaw = engine::math::smoothDampAngle(d.yaw, heading, d.yawVel, 2.5f, 1000, dt);
            d.bob += d.bobSign * 0.001f;
            if (d.bobSign * d.bob > 0) d.bobSign = -d.bobSign;
            d.pos.y += d.bob - d.offset;
            d.offset = d.bob;
            d.p1 = d.p2;
            d.p2 = d.p3;
            d.p3 = Vec3(d.pos.x, 0, d.pos.z);
            const Vec3 dir = engine::math::normalizeOrZero(d.p3 - d.p1);
            const Vec3 mid = GeometryClass::ClosestPointOnLine(d.p1, d.p3, d.p2, true);
            const float accel = glm::distance(mid, d.p3) - glm::distance(d.p1, mid);
            const Vec3 axis(dir.z, 0, -dir.x);
            const engine::Quat goal = glm::length(axis) > 0 ? glm::angleAxis(glm::radians(accel * 5000), axis)
                                                            : engine::Quat(1, 0, 0, 0);
            d.lean = glm::slerp(d.lean, goal, dt * 0.5f);
        }
        benchmark::DoNotOptimize(drones.data());
    }
};

void BM_PlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PlainFleet plain(n, false);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        plain.step();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / n);
    }
    report(state, samples);
}

// How far each drone moved over `steps` steps, the least of them; and how many read a ground.
template <class Positions, class Step>
float leastMove(Positions positions, Step step, int steps) {
    const std::vector<Vec3> before = positions();
    for (int i = 0; i < steps; ++i) step();
    const std::vector<Vec3> after = positions();
    float least = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < before.size(); ++i)
        least = std::min(least, glm::distance(before[i], after[i]));
    return least;
}

// A patrolling fleet's step (with bodies and tilt, or the state machine alone) and the plain loop's,
// alternately, per drone: `ratio` is the fleet against the loop; `vs_target` its ns against 50 ns.
// Before timing, every drone on both sides moves, and with bodies every ray on both sides hits.
void BM_FleetVsPlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool bodies = state.range(1) != 0;
    Fleet f = makeFleet(n, bodies);
    engine::World& w = *f.world;
    PlainFleet plain(n, bodies);
    for (int i = 0; i < kWarmUp; ++i) plain.step();
    std::vector<SceneObject*> drones;
    w.visitObjects([&](SceneObject& o) {
        if (o.getComponent<FlyingDroneScript>()) drones.push_back(&o);
        return true;
    });
    const float ours = leastMove(
        [&] {
            std::vector<Vec3> at;
            for (SceneObject* d : drones) at.push_back(d->transform().position());
            return at;
        },
        [&] { w.runFrame(w.time().physicsDelta()); }, 50);
    const float limit = leastMove(
        [&] {
            std::vector<Vec3> at;
            for (const PlainDrone& d : plain.drones) at.push_back(d.pos);
            return at;
        },
        [&] { plain.step(); }, 50);
    int oursHit = 0, limitHit = 0;
    for (SceneObject* d : drones)
        if (auto* body = d->getComponent<QuadCopterScript>())
            oursHit += std::isfinite(body->DistanceFromGround());
    for (const PlainDrone& d : plain.drones) limitHit += std::isfinite(d.distFromGround);
    char what[200];
    if (bodies)
        std::snprintf(what, sizeof what,
                      "every drone moved (at least %.2f and %.2f m in 1 s); %d and %d ground rays hit", ours,
                      limit, oursHit, limitHit);
    else
        std::snprintf(what, sizeof what,
                      "every drone moved (at least %.2f and %.2f m in 1 s); no bodies, no rays", ours, limit);
    const bool moved = static_cast<int>(drones.size()) == n && ours > 0.05f && limit > 0.05f;
    if (!bench::sameWork(state, moved && (!bodies || (oursHit == n && limitHit == n)), what)) return;
    // With bodies, the plain loop without the rays too: how the fleet compares with the maths alone
    // (`vs_maths`), since Bullet's own ray costs more than the game's.
    PlainFleet maths(n, false);
    for (int i = 0; i < kWarmUp; ++i) maths.step();
    double mathsSeconds = 0;
    bench::sideBySide(
        state, [&] { w.runFrame(w.time().physicsDelta()); },
        [&] {
            plain.step();
            if (!bodies) return;
            const auto t0 = std::chrono::steady_clock::now();
            maths.step();
            mathsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        },
        n);
    state.counters["vs_target"] = state.counters["ours_us"] * 1e3 / 50.0;
    if (!bodies) return;
    // The limit's time held the maths loop too: take it out again.
    const double iterations = static_cast<double>(state.iterations()) * n;
    const double mathsUs = mathsSeconds / iterations * 1e6;
    state.counters["limit_us"] = state.counters["limit_us"] - mathsUs;
    state.counters["ratio"] = state.counters["ours_us"] / state.counters["limit_us"];
    state.counters["maths_us"] = mathsUs;
    state.counters["vs_maths"] = state.counters["ours_us"] / mathsUs;
}
BENCHMARK(BM_FleetVsPlainLoop)
    ->ArgsProduct({{1000}, {0, 1}})
    ->ArgNames({"drones", "bodies"})
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

}  // namespace

BENCHMARK(BM_PatrolWithBodiesAndTilt)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(400)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PatrolStateMachineOnly)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(400)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PlainLoop)->Arg(10)->Arg(100)->Arg(1000)->Iterations(400)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
