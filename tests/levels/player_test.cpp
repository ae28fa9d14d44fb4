#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "levels/enemies/soldier.h"
#include "levels/player/health.h"
#include "levels/player/player_character.h"
#include "levels/player/player_health.h"
#include "levels/player/vehicle_entry.h"
#include "levels/player/vehicle_seat.h"
#include "levels/player/weapon.h"
#include "platform/input.h"
#include "support/test_world.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// A figure, a soldier 10 m ahead of it, a wall that can be moved between them, a weapon without a
// camera, a counter of deaths and a floating stick over the left half of the screen.
constexpr const char* kScene = R"({"objects":[
    {"name":"Ground","position":[0,-0.5,0],"scale":[60,1,60],"components":[{"type":"BoxCollider"}]},
    {"name":"Player","tag":"Player","layer":9,"components":[
        {"type":"CharacterController","center":[0,0.9,0],"radius":0.3,"height":1.8},
        {"type":"PlayerCharacter"},{"type":"PlayerHealth"}]},
    {"name":"Soldier","tag":"Soldier","layer":9,"position":[0,0,10],"rotation":[0,90,0],"components":[
        {"type":"CapsuleCollider","center":[0,0.9,0],"radius":0.3,"height":1.8},
        {"type":"Soldier","onDeath":[{"target":"Deaths","handler":"TakeDamage","arg":1}]}]},
    {"name":"Wall","position":[40,1.5,5],"scale":[6,3,0.4],"components":[{"type":"BoxCollider"}]},
    {"name":"Deaths","components":[{"type":"Health"}]},
    {"name":"Gun","components":[{"type":"Weapon"}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Stick","components":[
            {"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[0.5,1],"size":[0,0]},
            {"type":"TouchJoystick","radius":100,"floating":true}]}]}]})";

// The constructor uses EXPECT because gtest's ASSERT macros return from the function and cannot be
// used in a constructor. A scene that fails to load is therefore reported, but the test body still
// runs.
class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() { EXPECT_TRUE(w.loadScene(kScene)); }
    // Dereferences the lookup without a check, so the path must exist in the scene and its object
    // must carry a T.
    template <class T>
    T& on(const std::string& path) {
        return *w.object(path).getComponent<T>();
    }
    input::InputModule& in() { return *input::inputOf(w.world()); }
    TestWorld w;
};

TEST_F(PlayerTest, FloatingStickCentresWhereThePressWentDown) {
    w.frames(1);
    in().setPointer(1, true, Vec2(300, 200));
    // The press itself becomes the stick's centre, so the axis reads 0 until the pointer moves
    // away from (300, 200).
    w.frames(1);
    EXPECT_FLOAT_EQ(in().axis("Horizontal"), 0);
    in().setPointer(1, true, Vec2(350, 280));
    w.frames(1);
    // The offset from the press is (50, 80) and the radius is 100, giving 0.5 and 0.8. Their
    // length is about 0.94, under a full push, so nothing is clamped yet.
    EXPECT_NEAR(in().axis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(in().axis("Vertical"), 0.8f, 1e-4f);
    // Dragged across into the right half it still holds the stick, clamped to a full push.
    in().setPointer(1, true, Vec2(900, 200));
    w.frames(1);
    EXPECT_NEAR(in().axis("Horizontal"), 1.0f, 1e-4f);
    in().setPointer(1, false, Vec2(900, 200));
    w.frames(1);
    EXPECT_FLOAT_EQ(in().axis("Horizontal"), 0);
    // A press that goes down on the right half is not the stick's.
    in().setPointer(2, true, Vec2(900, 200));
    w.frames(1);
    // Had the stick taken this press, moving 100 to the right would be a full push and the axis
    // would read 1.
    in().setPointer(2, true, Vec2(1000, 200));
    w.frames(1);
    EXPECT_FLOAT_EQ(in().axis("Horizontal"), 0);
}

TEST_F(PlayerTest, DeathIsReportedOnceHoweverOftenItIsHit) {
    struct Case {
        std::vector<float> hits;
        bool dead;
        float health;
    };
    // Three hits of 34 add up to 102, yet health stops at 0. A negative hit does not heal, and
    // 99.5 + 0.5 shows that reaching exactly 0 is already death, so the 10 after it must not
    // report a second one.
    const Case cases[] = {
        {{34, 34}, false, 32}, {{34, 34, 34}, true, 0}, {{34, 34, 34, 34, 34}, true, 0},
        {{500}, true, 0},      {{0, -20}, false, 100},  {{99.5f, 0.5f, 10}, true, 0},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(kScene));
        fresh.frames(1);
        auto& soldier = *fresh.object("/Soldier").getComponent<Soldier>();
        for (float h : c.hits) soldier.TakeDamage(h);
        EXPECT_EQ(soldier.isDead(), c.dead);
        EXPECT_FLOAT_EQ(soldier.health, c.health);
        // The Deaths counter loses one point per report.
        EXPECT_FLOAT_EQ(fresh.object("/Deaths").getComponent<Health>()->health, c.dead ? 99 : 100);
    }
}

TEST_F(PlayerTest, FallenSoldierStopsTakingHitsAndIsSwitchedOff) {
    w.frames(1);
    auto& soldier = on<Soldier>("/Soldier");
    soldier.TakeDamage(100);
    // The collider goes off within the killing TakeDamage() call, with no frame between, while the
    // object itself stays active for a time and is gone by 2.1 s.
    EXPECT_FALSE(w.object("/Soldier").getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(w.object("/Soldier").activeSelf());
    w.advance(2.1);
    EXPECT_FALSE(w.object("/Soldier").activeSelf());
}

TEST_F(PlayerTest, SoldierTurnsToThePlayerOnlyWhileItSeesThem) {
    auto& soldier = on<Soldier>("/Soldier");
    // The wall between them hides the player: the soldier keeps looking along +x.
    w.object("/Wall").transform().setPosition(Vec3(0, 1.5, 5));
    w.advance(1);
    EXPECT_FALSE(soldier.seesPlayer());
    EXPECT_NEAR(w.object("/Soldier").transform().eulerAngles().y, 90, 0.5f);
    w.object("/Wall").transform().setPosition(Vec3(40, 1.5, 5));
    w.advance(1);
    EXPECT_TRUE(soldier.seesPlayer());
    // The player is at the origin and the soldier at z = 10, so facing the player means looking
    // along -z, a yaw of 180.
    EXPECT_NEAR(w.object("/Soldier").transform().eulerAngles().y, 180, 0.5f);
    // Out of sight range it does not turn.
    w.object("/Player").transform().setPosition(Vec3(0, 0, -40));
    // The previous step left the soldier at 180, which is also the direction of the player's new
    // place 50 m away. Turning it back to 90 makes an unwanted turn visible.
    w.object("/Soldier").transform().setEulerAngles(Vec3(0, 90, 0));
    w.advance(1);
    EXPECT_FALSE(soldier.seesPlayer());
    EXPECT_NEAR(w.object("/Soldier").transform().eulerAngles().y, 90, 0.5f);
}

TEST_F(PlayerTest, WeaponWithoutCameraSaysSoOnceAndPlayGoesOn) {
    w.frames(1);
    auto& gun = on<Weapon>("/Gun");
    EXPECT_FALSE(gun.Fire());
    EXPECT_FALSE(gun.Fire());
    const std::string line = "Weapon: Gun has no camera to aim from; it does not fire";
    const auto& lines = w.log().lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == line; }),
        1);
    EXPECT_EQ(gun.shotCount(), 0);
    w.frames(5);
}

TEST_F(PlayerTest, PlayerWithoutHealthBarSaysSoAndKeepsItsHealth) {
    w.frames(2);
    EXPECT_TRUE(w.logged("PlayerHealth: Player has no Healthbar; its health is not shown"));
    auto& health = on<PlayerHealth>("/Player");
    health.TakeDamage(40);
    EXPECT_FLOAT_EQ(health.health, 60);
    // 100 - 40 - 60 is exactly 0, which counts as fallen. The damage goes to PlayerHealth and the
    // result is read from PlayerCharacter on the same object.
    health.TakeDamage(60);
    EXPECT_TRUE(on<PlayerCharacter>("/Player").hasFallen());
}

TEST_F(PlayerTest, NoSeatInReachLeavesThePlayerOnFoot) {
    engine::SceneObject* hud = w->createObject("HUD");
    auto* entry = hud->addComponent<VehicleEntry>();
    entry->player = &w.object("/Player");
    w.frames(1);
    entry->GetIn();
    EXPECT_TRUE(w.logged("VehicleEntry: no vehicle to get into near Player"));
    EXPECT_FALSE(entry->isSeated());
    // A failed GetIn() must leave the player as it was, both active and still tagged, since the
    // scene holds no vehicle to take over.
    EXPECT_TRUE(w.object("/Player").activeSelf());
    EXPECT_EQ(w.object("/Player").tag(), "Player");
}

// The entry reads the seats the world keeps live: a seat switched off or made after the first look
// is out of reach or within it from the next frame on, as a walk over the objects would find.
TEST_F(PlayerTest, SeatsComeIntoReachAndGoAsTheyAreSwitched) {
    engine::SceneObject* hud = w->createObject("HUD");
    auto* entry = hud->addComponent<VehicleEntry>();
    entry->player = &w.object("/Player");
    engine::SceneObject* car = w->createObject("Car");
    car->transform().setPosition(Vec3(2, 0, 0));
    auto* seat = car->addComponent<VehicleSeat>();
    w.frames(1);
    EXPECT_EQ(entry->seatInReach(), seat);
    seat->setEnabled(false);
    EXPECT_EQ(entry->seatInReach(), nullptr);
    car->setActive(false);
    seat->setEnabled(true);
    EXPECT_EQ(entry->seatInReach(), nullptr) << "its object is inactive";
    car->setActive(true);
    EXPECT_EQ(entry->seatInReach(), seat);
    engine::SceneObject* bus = w->createObject("Bus");
    bus->transform().setPosition(Vec3(1, 0, 0));
    auto* nearer = bus->addComponent<VehicleSeat>();
    EXPECT_EQ(entry->seatInReach(), nearer);
    w->destroy(bus);
    w.frames(1);
    EXPECT_EQ(entry->seatInReach(), seat);
}

// A shot from the seat leaves the sight and passes through the shooter's own vehicle, wherever the
// sight sits: over the roof, or (badly placed) inside the body.
TEST_F(PlayerTest, SeatShotNeverHitsTheOwnVehicle) {
    struct Case {
        Vec3 sight;
        float pitch;  // down to the soldier's chest, 7 m or so ahead
    };
    // The body spans y from -0.7 to 1.7 and z from 1 to 5. The first sight is at height 2.7, above
    // the roof, and 13 degrees down over 7 m drops it about 1.6 m to 1.1. The second is at height
    // 0.9 inside the body and looks level at the middle of the soldier's capsule.
    for (const Case& c : {Case{Vec3(0, 2.2f, 0), 13}, Case{Vec3(0, 0.4f, 0.5f), 0}}) {
        const Vec3 sight = c.sight;
        SCOPED_TRACE(sight.y);
        TestWorld t;
        ASSERT_TRUE(t.loadScene(kScene));
        engine::SceneObject* van = t->createObject("Van");
        van->transform().setPosition(Vec3(0, 0.5f, 3));
        auto* body = van->addComponent<engine::BoxCollider>();
        body->setSize(Vec3(2, 2.4f, 4));
        engine::SceneObject* view = t->createObject("SeatCamera");
        view->addComponent<engine::Camera>();
        auto& gun = *t.object("/Gun").getComponent<Weapon>();
        gun.sitIn(view, van, sight);
        gun.sightStartPitch = c.pitch;
        gun.ToggleAim();
        // The camera is placed at the sight while frames run, so its position is compared only
        // after them. The van is not turned, so the sight's offset simply adds to the van's
        // position.
        t.frames(2);
        ASSERT_TRUE(gun.isSighting());
        EXPECT_NEAR(glm::length(view->transform().position() - (Vec3(0, 0.5f, 3) + sight)), 0, 1e-3f);
        EXPECT_TRUE(gun.Fire());
        // ASSERT stops the test here if nothing was hit, before the next line dereferences the hit
        // object.
        ASSERT_NE(gun.lastHit().get(), nullptr);
        EXPECT_EQ(gun.lastHit()->name(), "Soldier");
    }
}

}  // namespace
