// The player among soldiers: one physics step (one frame of 0.02 s) with 100 soldiers watching a
// walking player, beside the same scene without the soldiers' behaviour, and one shot of the weapon
// beside the bare ray cast it makes. Run:
//   build/default/bench/player_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/game.h"
#include "levels/enemies/soldier.h"
#include "levels/player/player_character.h"
#include "levels/player/weapon.h"
#include "platform/engine.h"

namespace {

constexpr float kStep = 0.02f;

class Sink : public engine::LogSink {
  public:
    void write(const engine::LogLine&) override {}
};

// Ground, a walking player tagged "Player" and 100 soldiers (capsules) in a 10 × 10 grid 3 m apart
// ahead of them, all within sight; `behaviour` false leaves the soldiers as bare colliders.
std::unique_ptr<engine::World> makeYard(bool behaviour) {
    auto world = app::createHeadlessWorld(app::gameRegistry(), {});
    engine::SceneObject* ground = world->createObject("Ground");
    ground->transform().setLocalScale(engine::Vec3(100, 1, 100));
    ground->addComponent<engine::MeshCollider>();
    engine::SceneObject* player = world->createObject("Player");
    player->setTag("Player");
    player->transform().setPosition(engine::Vec3(0, 0.02f, -20));
    player->addComponent<engine::CharacterController>();
    player->addComponent<PlayerCharacter>()->setMove(engine::Vec2(0.2f, 0.5f));
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject* s = world->createObject("Soldier");
        s->setTag("Soldier");
        s->transform().setPosition(engine::Vec3((i % 10) * 3.0f - 13.5f, 0, (i / 10) * 3.0f + 5));
        auto* capsule = s->addComponent<engine::CapsuleCollider>();
        capsule->setCenter(engine::Vec3(0, 0.9f, 0));
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        if (behaviour) s->addComponent<Soldier>();
    }
    return world;
}

void settle(engine::World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.runFrame(kStep);
}

void BM_StepSoldiers(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeYard(state.range(0) != 0);
    settle(*world, 10);
    for (auto _ : state) world->runFrame(kStep);
    state.SetLabel(state.range(0) ? "100 soldiers watching the player" : "the same colliders, no behaviour");
}
BENCHMARK(BM_StepSoldiers)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One shot into the soldiers' grid from a camera behind the player (arg 1), and the bare ray cast
// along the same line (arg 0).
void BM_Shot(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeYard(true);
    engine::SceneObject* camera = world->createObject("Camera");
    camera->transform().setPosition(engine::Vec3(1.5f, 1.2f, -23));
    auto* weapon = world->createObject("Gun")->addComponent<Weapon>();
    weapon->camera = camera;
    weapon->shooter = world->find("Player");
    weapon->fireInterval = 0;
    weapon->damage = 0;
    settle(*world, 10);
    const bool full = state.range(0) != 0;
    int hits = 0;
    for (auto _ : state) {
        if (full) {
            hits += weapon->Fire();
        } else {
            engine::RaycastHit hit;
            hits += engine::Physics::raycast(*world, camera->transform().position(),
                                             camera->transform().forward(), hit, 150,
                                             engine::kDefaultRaycastLayers, engine::TriggerQuery::Ignore);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetLabel(full ? "Weapon::Fire" : "the bare ray cast");
}
BENCHMARK(BM_Shot)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
