// Physics figures: one physics step (one frame of 0.02 s) with many rigid bodies, with many vehicles,
// 10,000 ray casts, and a level-sized scene; and, each against its limit in the same run, a collider
// added to a level of N statics, an idle frame of 5,000 statics and cars against raw Bullet. Run:
//   build/default/bench/physics_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/engine/physics/bullet_convert.h"
#include "platform/vehicle.h"
#include "side_by_side.h"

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
        if (i % 2)
            o->addComponent<engine::SphereCollider>();
        else
            o->addComponent<engine::BoxCollider>();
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

// Raw Bullet, set up the way a plain C++ program would: the limits the figures below are held to.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;

    RawWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~RawWorld() {
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void addStatic(const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

// Static boxes on a grid 2 m apart.
btVector3 gridSpot(int i, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    return btVector3((i % side) * 2.0f, 0.5f, (i / side) * 2.0f);
}

void addStatics(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = world.createObject("Static");
        o->transform().setPosition(engine::toGlm(gridSpot(i, count)));
        o->addComponent<engine::BoxCollider>();
    }
}

// One frame that adds one static box to a level of N, against raw Bullet adding one box to N and
// stepping. Target: at most 3× raw Bullet at every N.
void BM_AddColliderPerFrame(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const int count = static_cast<int>(state.range(0));
    auto world = app::createHeadlessWorld(app::gameRegistry(), {});
    addStatics(*world, count);
    settle(*world, 3);
    RawWorld raw;
    for (int i = 0; i < count; ++i) raw.addStatic(gridSpot(i, count));
    for (int i = 0; i < 3; ++i) raw.step();
    int added = 0;
    bench::sideBySide(
        state,
        [&] {
            engine::SceneObject* o = world->createObject("Added");
            o->transform().setPosition(engine::toGlm(gridSpot(added, count)) + engine::Vec3(0, 3, 0));
            o->addComponent<engine::BoxCollider>();
            world->runFrame(kStep);
        },
        [&] {
            raw.addStatic(gridSpot(added, count) + btVector3(0, 3, 0));
            raw.step();
            ++added;
        });
}
BENCHMARK(BM_AddColliderPerFrame)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A frame of a level of 5,000 static colliders where nothing moves. Target: 0.1 ms (`target_ratio`);
// `ratio` is against raw Bullet stepping the same boxes.
void BM_IdleFrameStatics(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const int count = static_cast<int>(state.range(0));
    auto world = app::createHeadlessWorld(app::gameRegistry(), {});
    addStatics(*world, count);
    settle(*world, 3);
    RawWorld raw;
    for (int i = 0; i < count; ++i) raw.addStatic(gridSpot(i, count));
    for (int i = 0; i < 3; ++i) raw.step();
    bench::sideBySide(
        state, [&] { world->runFrame(kStep); }, [&] { raw.step(); });
    state.counters["target_ratio"] = state.counters["ours_us"] / 100.0;
}
BENCHMARK(BM_IdleFrameStatics)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Raw Bullet cars: the same chassis, wheels and tuning on a plane, at a steady engine force.
struct RawCars {
    RawWorld raw;
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    btBoxShape hull{btVector3(0.9f, 0.35f, 2.1f)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster caster{&raw.world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;

    explicit RawCars(int count) {
        ground.setCollisionShape(&plane);
        raw.world.addCollisionObject(&ground);
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &hull);
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_frictionSlip = 1.6f;
        tuning.m_maxSuspensionTravelCm = 35;
        tuning.m_maxSuspensionForce = 1200 * 9.81f * 4;
        for (int i = 0; i < count; ++i) {
            btVector3 inertia;
            chassisShape.calculateLocalInertia(1200, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassisShape, inertia);
            info.m_startWorldTransform = btTransform(
                btQuaternion::getIdentity(), btVector3((i % 10) * 6.0f - 30, 1, (i / 10) * 8.0f - 40));
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            raw.world.addRigidBody(body.get());
            auto car = std::make_unique<btRaycastVehicle>(tuning, body.get(), &caster);
            car->setCoordinateSystem(0, 1, 2);
            const btVector3 mounts[4] = {
                {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
            for (int w = 0; w < 4; ++w) {
                btWheelInfo& wheel = car->addWheel(mounts[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f,
                                                   0.35f, tuning, w < 2);
                wheel.m_rollInfluence = 0.05f;
            }
            for (int w = 2; w < 4; ++w) car->applyEngineForce(2100, w);
            car->setSteeringValue(i % 2 ? 0.15f : -0.15f, 0);
            car->setSteeringValue(i % 2 ? 0.15f : -0.15f, 1);
            raw.world.addAction(car.get());
            bodies.push_back(std::move(body));
            cars.push_back(std::move(car));
        }
    }
    ~RawCars() {
        for (auto& c : cars) raw.world.removeAction(c.get());
        for (auto& b : bodies) raw.world.removeRigidBody(b.get());
        raw.world.removeCollisionObject(&ground);
    }
};

// Cars driving on the ground of a level against raw Bullet cars on a plane; per car per step.
// Target: at most 1.2× raw Bullet.
void BM_CarsVsRawBullet(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const int count = static_cast<int>(state.range(0));
    auto world = makeWorld();
    addCars(*world, count);
    settle(*world, 50);
    RawCars raw(count);
    for (int i = 0; i < 50; ++i) raw.raw.step();
    bench::sideBySide(
        state, [&] { world->runFrame(kStep); }, [&] { raw.raw.step(); }, count);
}
BENCHMARK(BM_CarsVsRawBullet)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
