// The player among soldiers: one physics step (one frame of 0.02 s) with 100 soldiers watching a
// walking player, against the same scene without the soldiers' behaviour and their sight tests
// written plainly, and one shot of the weapon
// against the bare ray cast it makes, each side by side with its limit. Run:
//   build/default/bench/player_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "levels/enemies/soldier.h"
#include "levels/player/player_character.h"
#include "levels/player/weapon.h"
#include "platform/engine.h"
#include "side_by_side.h"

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

// Soldiers with the player within their sight range, who cast their line of sight every frame, and
// those of them who see the player (the others' rays meet a soldier in front).
std::pair<int, int> soldiersLooking(engine::World& world) {
    std::pair<int, int> n{0, 0};
    const engine::SceneObject* t = world.findWithTag("Player");
    for (Soldier* s : world.findObjectsOfType<Soldier>()) {
        n.first += t && glm::distance(t->transform().position(), s->transform().position()) < s->sightRange;
        n.second += s->seesPlayer();
    }
    return n;
}

// The limit's soldiers: the same sight test written plainly over the bare colliders, each soldier
// within range casting its ray from the eye to the player's chest. Returns the soldiers who see.
int plainSight(engine::World& bare, const std::vector<engine::SceneObject*>& soldiers, int& rays) {
    const engine::SceneObject* player = bare.findWithTag("Player");
    const engine::Vec3 aim = player->transform().position() + engine::Vec3(0, 1, 0);
    int seeing = 0;
    rays = 0;
    for (const engine::SceneObject* s : soldiers) {
        const engine::Vec3 eye = s->transform().position() + engine::Vec3(0, 1.6f, 0);
        const float d = glm::distance(aim, eye);
        if (d > 40) continue;
        const engine::Vec3 dir = (aim - eye) / d;
        engine::RaycastHit hit;
        ++rays;
        const bool blocked = engine::Physics::raycast(
            bare, eye + dir * 0.4f, dir, hit, d, engine::kDefaultRaycastLayers, engine::TriggerQuery::Ignore);
        seeing += !blocked || hit.object() == player;
    }
    return seeing;
}

// A step with 100 soldiers watching the player against the same colliders without the soldiers'
// behaviour, their sight tests written plainly (a ray each from those within range). Both worlds
// hold the same colliders and cast as many sight rays, which see the player as often, before timing;
// per soldier.
void BM_SoldiersVsPlainSight(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    auto world = makeYard(true);
    auto bare = makeYard(false);
    settle(*world, 10);
    settle(*bare, 10);
    std::vector<engine::SceneObject*> soldiers = bare->findAllWithTag("Soldier");
    const auto objects = world->findObjectsOfType<engine::Collider>().size();
    const auto bareObjects = bare->findObjectsOfType<engine::Collider>().size();
    const auto [looking, seeing] = soldiersLooking(*world);
    int rays = 0;
    const int plainSeeing = plainSight(*bare, soldiers, rays);
    if (!bench::sameWork(state, objects == bareObjects && looking == rays && seeing == plainSeeing,
                         std::to_string(objects) + " and " + std::to_string(bareObjects) + " colliders; " +
                             std::to_string(looking) + " and " + std::to_string(rays) + " sight rays, " +
                             std::to_string(seeing) + " and " + std::to_string(plainSeeing) +
                             " see the player"))
        return;
    bench::sideBySide(
        state, [&] { world->runFrame(kStep); },
        [&] {
            bare->runFrame(kStep);
            benchmark::DoNotOptimize(plainSight(*bare, soldiers, rays));
        },
        100);
}
BENCHMARK(BM_SoldiersVsPlainSight)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One shot into the soldiers' grid from a camera behind the player against the bare ray cast along
// the same line; both hit the same soldier before timing.
void BM_ShotVsBareRay(benchmark::State& state) {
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
    auto bareRay = [&](engine::RaycastHit& hit) {
        return engine::Physics::raycast(*world, camera->transform().position(), camera->transform().forward(),
                                        hit, 150, engine::kDefaultRaycastLayers,
                                        engine::TriggerQuery::Ignore);
    };
    engine::RaycastHit hit;
    const bool rayHits = bareRay(hit);
    const bool shotHits = weapon->Fire();
    if (!bench::sameWork(state, rayHits && shotHits,
                         std::string("the shot ") + (shotHits ? "hits" : "misses") + ", the ray " +
                             (rayHits ? "hits " + hit.object()->name() : std::string("misses"))))
        return;
    int hits = 0;
    bench::sideBySide(
        state, [&] { hits += weapon->Fire(); },
        [&] {
            engine::RaycastHit h;
            hits += bareRay(h);
        });
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ShotVsBareRay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
