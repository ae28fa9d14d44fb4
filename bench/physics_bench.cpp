// Physics figures: one physics step (one frame of 0.02 s) with many rigid bodies, with many vehicles,
// 10,000 ray casts, and a level-sized scene; and, each against its limit in the same run, a collider
// added to a level of N statics, an idle frame of 5,000 statics and cars against raw Bullet. Run:
//   build/default/bench/physics_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/engine/physics/bullet_convert.h"
#include "platform/engine/physics/physics_module.h"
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

// Raw Bullet as a plain C++ program sets it up, with the game's own settings (static bounds not
// refreshed every step, statics asleep, ten solver iterations): the limits the figures below are
// held to.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = 10;
    }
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
        o->setActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

int bulletObjects(engine::World& world) {
    return engine::physicsOf(world)->bulletWorld()->getNumCollisionObjects();
}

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
// stepping. Both worlds hold the same collision objects after a first add each. Target: at most 1.1×
// raw Bullet at every N.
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
    auto ours = [&] {
        engine::SceneObject* o = world->createObject("Added");
        o->transform().setPosition(engine::toGlm(gridSpot(added, count)) + engine::Vec3(0, 3, 0));
        o->addComponent<engine::BoxCollider>();
        world->runFrame(kStep);
    };
    auto limit = [&] {
        raw.addStatic(gridSpot(added, count) + btVector3(0, 3, 0));
        raw.step();
        ++added;
    };
    ours();
    limit();
    const int objects = bulletObjects(*world), rawObjects = raw.world.getNumCollisionObjects();
    if (!bench::sameWork(
            state, objects == count + 1 && rawObjects == count + 1,
            std::to_string(objects) + " and " + std::to_string(rawObjects) + " collision objects"))
        return;
    bench::sideBySide(state, ours, limit);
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
    const int objects = bulletObjects(*world), rawObjects = raw.world.getNumCollisionObjects();
    if (!bench::sameWork(
            state, objects == count && rawObjects == count,
            std::to_string(objects) + " and " + std::to_string(rawObjects) + " collision objects"))
        return;
    bench::sideBySide(
        state, [&] { world->runFrame(kStep); }, [&] { raw.step(); });
    state.counters["target_ratio"] = state.counters["ours_us"] / 100.0;
}
BENCHMARK(BM_IdleFrameStatics)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Raw Bullet cars: the same chassis, wheels and tuning on the same ground (a static body, which
// Bullet's own raycaster sees; it skips bare collision objects), driven as the game's controller
// drives at 0.6 gas and 0.3 steer: the engine force up to the top speed, the wheel angle narrowing
// with speed at the steering rate, the air drag.
struct RawCars {
    static constexpr float kEngine = 0.6f * 7000 / 2, kTopSpeed = 28, kDrag = 0.8f;
    RawWorld raw;
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape)};
    btBoxShape hull{btVector3(0.9f, 0.35f, 2.1f)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster caster{&raw.world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;
    std::vector<float> steer;

    explicit RawCars(int count) : steer(count, 0.0f) {
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        raw.world.addRigidBody(&ground);
        ground.setActivationState(ISLAND_SLEEPING);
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
            raw.world.addAction(car.get());
            bodies.push_back(std::move(body));
            cars.push_back(std::move(car));
        }
    }
    ~RawCars() {
        for (auto& c : cars) raw.world.removeAction(c.get());
        for (auto& b : bodies) raw.world.removeRigidBody(b.get());
        raw.world.removeRigidBody(&ground);
    }
    void step() {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            btRaycastVehicle& car = *cars[i];
            btRigidBody& body = *car.getRigidBody();
            const btVector3 v = body.getLinearVelocity();
            const float speed = v.dot(body.getWorldTransform().getBasis().getColumn(2));
            const float fast = std::clamp(std::abs(speed) / kTopSpeed, 0.0f, 1.0f);
            const float wanted = (i % 2 ? 0.3f : -0.3f) * (32 + (7 - 32) * fast);
            steer[i] += std::clamp(wanted - steer[i], -180 * kStep, 180 * kStep);
            car.setSteeringValue(steer[i] * SIMD_RADS_PER_DEG, 0);
            car.setSteeringValue(steer[i] * SIMD_RADS_PER_DEG, 1);
            for (int w = 2; w < 4; ++w) car.applyEngineForce(speed < kTopSpeed ? kEngine : 0, w);
            if (v.length() > 1e-3f) body.applyCentralForce(-v * (kDrag * v.length()));
        }
        raw.step();
    }
    // Cars on their wheels (three or four on the ground: a turning car may lift one) and moving.
    int driving() const {
        int n = 0;
        for (const auto& car : cars) {
            int wheels = 0;
            for (int w = 0; w < car->getNumWheels(); ++w)
                wheels += car->getWheelInfo(w).m_raycastInfo.m_isInContact;
            n += wheels >= 3 && car->getRigidBody()->getLinearVelocity().length() > 0.5f;
        }
        return n;
    }
};

int carsDriving(engine::World& world) {
    int n = 0;
    for (vehicle::VehicleController* car : world.findObjectsOfType<vehicle::VehicleController>())
        n += car->wheelsInContact() >= 3 && car->body() && glm::length(car->body()->velocity()) > 0.5f;
    return n;
}

// Cars driving on the ground of a level against raw Bullet cars on the same ground; per car per
// step, over the 5 s after two seconds' settling, from a fresh start each repetition (cars that
// drive on for minutes meet, roll and leave the ground, each side its own way). Before timing every
// car on both sides is on its wheels and moving; `driving` and `limit_driving` are the shares
// still so at the end. Target: at most 1.2× raw Bullet.
void BM_CarsVsRawBullet(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const int count = static_cast<int>(state.range(0));
    auto world = makeWorld();
    addCars(*world, count);
    settle(*world, 100);
    RawCars raw(count);
    for (int i = 0; i < 100; ++i) raw.step();
    const int ours = carsDriving(*world), limit = raw.driving();
    if (!bench::sameWork(state, ours == count && limit == count,
                         std::to_string(ours) + " and " + std::to_string(limit) + " of " +
                             std::to_string(count) + " cars on their wheels and moving"))
        return;
    bench::sideBySide(
        state, [&] { world->runFrame(kStep); }, [&] { raw.step(); }, count);
    state.counters["driving"] = static_cast<double>(carsDriving(*world)) / count;
    state.counters["limit_driving"] = static_cast<double>(raw.driving()) / count;
}
BENCHMARK(BM_CarsVsRawBullet)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(250)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
