// Physics figures: one physics step (one frame of 0.02 s) with many rigid bodies, with many vehicles,
// 10,000 ray casts, and a level-sized scene. Run:
//   build/default/bench/physics_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace {

constexpr float kStep = 0.02f;

class Sink : public engine::LogSink {
public:
    void write(const engine::LogLine&) override {}
};

std::unique_ptr<engine::World> makeWorld() {
    auto world = app::createHeadlessWorld(app::gameRegistry(), {});
    engine::SceneObject* ground = world->createObject("Ground");
    ground->transform().setLocalScale(engine::Vec3(100, 1, 100));
    ground->addComponent<engine::MeshCollider>();
    return world;
}

// Boxes and spheres in a grid 1.5 m apart, a few layers high, dropped onto the ground.
void addBodies(engine::World& world, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(count / 4.0)));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = world.createObject("Body");
        const int layer = i / (side * side), cell = i % (side * side);
        o->transform().setPosition(engine::Vec3((cell % side) * 1.5f - side * 0.75f, 0.6f + layer * 1.2f,
                                                (cell / side) * 1.5f - side * 0.75f));
        o->addComponent<engine::RigidBody>();
        if (i % 2) o->addComponent<engine::SphereCollider>();
        else o->addComponent<engine::BoxCollider>();
    }
}

// Cars 6 m apart, at full gas, steering gently one way or the other.
void addCars(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = world.createObject("Car");
        o->transform().setPosition(engine::Vec3((i % 10) * 6.0f - 30, 1, (i / 10) * 8.0f - 40));
        o->addComponent<engine::RigidBody>()->setMass(1200);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(engine::Vec3(1.8f, 0.7f, 4.2f));
        box->setCenter(engine::Vec3(0, 0.3f, 0));
        auto* car = o->addComponent<vehicle::VehicleController>();
        car->gasInput = 0.6f;
        car->steerInput = i % 2 ? 0.3f : -0.3f;
    }
}

void settle(engine::World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.runFrame(kStep);
}

// Items per second in the report; the Time column is the time per step.
void perStep(benchmark::State& state, double items) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
}

void BM_StepRigidBodies(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeWorld();
    addBodies(*world, static_cast<int>(state.range(0)));
    settle(*world, 100);
    for (auto _ : state) world->runFrame(kStep);
    perStep(state, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_StepRigidBodies)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_StepVehicles(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeWorld();
    addCars(*world, static_cast<int>(state.range(0)));
    settle(*world, 50);
    for (auto _ : state) world->runFrame(kStep);
    perStep(state, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_StepVehicles)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// 10,000 rays in one frame over a field of 1,000 resting bodies: short rays straight down (ground
// checks, arg 0) or 60 m rays fanning out through the whole field from its middle (arg 1).
void BM_RayCasts(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeWorld();
    addBodies(*world, 1000);
    settle(*world, 100);
    const bool across = state.range(1) != 0;
    const int rays = static_cast<int>(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            engine::RaycastHit hit;
            if (across) {
                const float a = i * 0.000628f;
                hits += engine::Physics::raycast(*world, engine::Vec3(0, 3, 0),
                                                 engine::Vec3(std::cos(a), -0.05f, std::sin(a)), hit, 60);
            } else {
                const engine::Vec3 from((i % 100) * 0.3f - 15, 8, (i / 100) * 0.3f - 15);
                hits += engine::Physics::raycast(*world, from, engine::Vec3(0, -1, 0), hit, 10);
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    perStep(state, rays);
}
BENCHMARK(BM_RayCasts)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// A level: ground, 30 loose bodies, 20 static walls, 5 trigger zones and one car driving.
void BM_StepLevel(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeWorld();
    addBodies(*world, 30);
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* wall = world->createObject("Wall");
        wall->transform().setPosition(engine::Vec3(i * 10.0f - 100, 1, 60));
        wall->addComponent<engine::BoxCollider>()->setSize(engine::Vec3(8, 2, 0.5f));
    }
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* zone = world->createObject("Zone");
        zone->transform().setPosition(engine::Vec3(i * 20.0f - 40, 1, -60));
        auto* box = zone->addComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->setSize(engine::Vec3(6, 3, 6));
    }
    addCars(*world, 1);
    settle(*world, 50);
    for (auto _ : state) world->runFrame(kStep);
    perStep(state, 1);
}
BENCHMARK(BM_StepLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
