/*
 * Runs the breadcrumb emitter and the drone's sight-based follower in small scenes and checks when
 * breadcrumbs drop, when they expire and which position the drone is sent to. The emitter fills a
 * list, oldest first; the follower casts a sphere at its target and, when something blocks it,
 * falls back on that list. Scenes come from inline JSON, apart from one test that loads a stored
 * scene, and are stepped by hand, so positions and times are known. The list is null until the
 * emitter's first frame, so a frame has to run before a test reads through it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "drone/dynamic_waypoints.h"
#include "platform/describe.h"
#include "support/drone_fixture.h"

using engine::SceneObject;
using engine::Vec3;
using testing_support::DroneWorld;
using testing_support::setField;

namespace {

// Keeps one world per test and one emitter object, /Runner, that the tests move by hand. The
// runner pointer stays null until emitter() has loaded the scene, so a test that loads its own
// scene cannot use it.
class Breadcrumbs : public ::testing::Test {
  protected:
    Breadcrumbs() : w(testing_support::droneContentDir()) {}

    // The text in extra is pasted straight after the wpPrefab value, so it must be empty or begin
    // with a comma. Each call loads a scene and points runner at the new object. The load is
    // checked with EXPECT_TRUE because the ASSERT macros only work in functions that return void.
    DroneDynamicWaypointEmitter* emitter(const Vec3& p, const std::string& extra = "") {
        EXPECT_TRUE(w.loadScene(R"({"objects":[{"name":"Runner","position":[)" + std::to_string(p.x) + "," +
                                std::to_string(p.y) + "," + std::to_string(p.z) +
                                R"(],"rotation":[0,30,0],"components":[{"type":"DroneDynamicWaypointEmitter",
                                "wpPrefab":"template:DroneBreadcrumb")" +
                                extra + "}]}]}"));
        runner = &w.object("/Runner");
        return runner->getComponent<DroneDynamicWaypointEmitter>();
    }
    // Dereferences the list without a null check, so at least one frame must have run since the
    // emitter was loaded.
    std::size_t drops(DroneDynamicWaypointEmitter* e) { return e->GetWaypointList()->size(); }
    // The index is not checked: i must be below drops(e). Index 0 is the oldest breadcrumb still
    // listed.
    DroneDynamicWaypoint* crumb(DroneDynamicWaypointEmitter* e, std::size_t i) {
        return (*e->GetWaypointList())[i]->getComponent<DroneDynamicWaypoint>();
    }
    float now() { return static_cast<float>(w->time().now()); }

    DroneWorld w;
    SceneObject* runner = nullptr;
};

}  // namespace

// The drop lands at the target's position plus wpOffset, (3,0,4) + (0,1,0) = (3,1,4), and takes
// over its yaw of 30 degrees.
TEST_F(Breadcrumbs, TheFirstFrameDropsOneAndAStandingTargetNoMore) {
    auto* e = emitter(Vec3(3, 0, 4), R"(,"wpOffset":[0,1,0],"wpLifetime":100)");
    EXPECT_EQ(e->GetWaypointList(), nullptr) << "no list before the first frame";
    w.frames(1);
    ASSERT_EQ(drops(e), 1u);
    SceneObject* wp = (*e->GetWaypointList())[0].get();
    EXPECT_EQ(wp->transform().position(), Vec3(3, 1, 4));
    EXPECT_NEAR(wp->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(wp->parent(), nullptr) << "breadcrumbs are not children of the target";
    EXPECT_TRUE(crumb(e, 0)->autoDelete);
    // No time has passed since the frame that dropped it, so now() is still the drop time and the
    // expiry is that plus wpLifetime.
    EXPECT_NEAR(crumb(e, 0)->expiration, now() + 100.0f, 1e-4f);
    EXPECT_EQ(crumb(e, 0)->targetEmitter.get(), e);
    w.advance(3.0);
    EXPECT_EQ(drops(e), 1u);
}

TEST_F(Breadcrumbs, TheTrailIsDrawnOnlyWhenAskedFor) {
    for (const bool visible : {false, true}) {
        auto* e = emitter(Vec3(0), std::string(R"(,"wpVisible":)") + (visible ? "true" : "false"));
        w.frames(1);
        ASSERT_EQ(drops(e), 1u);
        auto* renderer = (*e->GetWaypointList())[0]->getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->enabled(), visible) << "wpVisible " << visible;
    }
}

TEST_F(Breadcrumbs, MovingWithinTheThresholdDropsNothing) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":100)");
    w.frames(1);
    // The runner circles the first drop at 4.9 m for 600 frames, about 0.245 m per frame. It
    // covers some 147 m in all, so this fails if the emitter adds up the path travelled instead of
    // measuring the distance from the last drop.
    for (int i = 0; i < 600; ++i) {
        const float a = i * 0.05f;
        runner->transform().setPosition(Vec3(std::cos(a) * 4.9f, 0, std::sin(a) * 4.9f));
        w.frames(1);
    }
    EXPECT_EQ(drops(e), 1u);
}

TEST_F(Breadcrumbs, TheDistanceTestIsStrict) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":100)");
    w.frames(1);
    runner->transform().setPosition(Vec3(5, 0, 0));
    // A full second lets the drop period run out, so only the distance test can hold the drop
    // back.
    w.advance(1.0);
    EXPECT_EQ(drops(e), 1u) << "exactly 5 m is not more than 5 m";
    runner->transform().setPosition(Vec3(5.01f, 0, 0));
    w.frames(1);
    EXPECT_EQ(drops(e), 2u);
}

TEST_F(Breadcrumbs, DropsComeAtMostOncePerPeriod) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":100)");
    // Ten metres per frame keeps the distance test satisfied from one frame to the next, which
    // leaves the period as the only limit.
    for (int i = 0; i < 150; ++i) {
        runner->transform().setPosition(Vec3(i * 10.0f, 0, 0));
        w.frames(1);
    }
    // With drops 30 frames apart they fall on frames 1, 31, 61, 91 and 121; with 31 they fall on
    // 1, 32, 63, 94 and 125. Both give five within 150 frames.
    ASSERT_EQ(drops(e), 5u) << "2.5 s of a fast target, one drop per half second and a bit";
    for (std::size_t i = 1; i < drops(e); ++i) {
        // The same lifetime is added to each drop time, so the difference between two expiries is
        // the time between the drops.
        const float gap = crumb(e, i)->expiration - crumb(e, i - 1)->expiration;
        EXPECT_GT(gap, 0.5f - 1e-4f) << "float game time may round a 30-frame gap onto the period";
        EXPECT_LT(gap, 0.5f + 1.0f / 60 + 1e-4f);
    }
}

TEST_F(Breadcrumbs, ThePeriodTestIsStrict) {
    // A period of 0 reduces the check to comparing the current time with the last emission time,
    // with no rounding from an added period.
    auto* e = emitter(Vec3(0), R"(,"frequency":0)");
    w.frames(2);
    w->time().setScale(0);  // game time stands still
    const float t = now();
    ASSERT_TRUE(setField(*e, "lastTimeEmitted", t));
    runner->transform().setPosition(Vec3(50, 0, 0));
    w.frames(3);
    EXPECT_EQ(drops(e), 1u) << "a drop at exactly the period is not yet due";
    // nextafter gives the largest float below t, the smallest step that makes the period count as
    // exceeded.
    ASSERT_TRUE(setField(*e, "lastTimeEmitted", std::nextafter(t, -1.0f)));
    w.frames(1);
    EXPECT_EQ(drops(e), 2u);
}

TEST_F(Breadcrumbs, ABreadcrumbLivesAtItsExpiryTimeAndGoesRightAfter) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":100)");
    w.frames(2);
    w->time().setScale(0);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<SceneObject> wp = (*e->GetWaypointList())[0];
    // Time is frozen, so an expiry equal to now() stays exactly equal through the next three
    // frames.
    crumb(e, 0)->expiration = now();
    w.frames(3);
    ASSERT_TRUE(wp);
    EXPECT_EQ(drops(e), 1u);
    crumb(e, 0)->expiration = std::nextafter(now(), -1.0f);
    w.frames(1);
    EXPECT_FALSE(wp) << "destroyed at the end of that frame";
    EXPECT_EQ(drops(e), 0u) << "and out of the list first";
}

TEST_F(Breadcrumbs, TheTrailCoversTheLastLifetime) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":2,"frequency":0.25)");
    for (int i = 0; i < 600; ++i) {
        runner->transform().setPosition(Vec3(i * 10.0f, 0, 0));
        w.frames(1);
        // Checked after each frame, because a breadcrumb that expired must have left the list
        // before its object is gone.
        for (const auto& ref : *e->GetWaypointList())
            ASSERT_TRUE(ref) << "no destroyed breadcrumb in the list";
    }
    // Drops come 15 or 16 frames apart and live for 120 frames: 120 / 16 = 7.5 and 120 / 15 = 8,
    // hence seven or eight alive at a time.
    EXPECT_GE(drops(e), 7u);
    EXPECT_LE(drops(e), 8u);
}

TEST_F(Breadcrumbs, WithoutAutoDeleteTheTrailKeepsGrowing) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":0.1,"autoDelete":false)");
    for (int i = 0; i < 180; ++i) {
        runner->transform().setPosition(Vec3(i * 10.0f, 0, 0));
        w.frames(1);
    }
    // The lifetime of 0.1 s has long run out for the early drops, yet all stay listed. Drops 30 or
    // 31 frames apart give six in 180 frames, the last on frame 151 or 156.
    EXPECT_EQ(drops(e), 6u);
    EXPECT_FALSE(crumb(e, 0)->autoDelete);
}

TEST_F(Breadcrumbs, DeleteWaypointFromListRemovesTheFirstOccurrenceOnly) {
    auto* e = emitter(Vec3(0), R"(,"wpLifetime":100)");
    w.frames(1);
    SceneObject* first = (*e->GetWaypointList())[0].get();
    e->DeleteWaypointFromList(runner);
    EXPECT_EQ(drops(e), 1u) << "not in the list: nothing happens";
    e->DeleteWaypointFromList(first);
    EXPECT_EQ(drops(e), 0u);
}

TEST_F(Breadcrumbs, AnEmitterWithoutTemplateSaysSoAndDropsNothing) {
    // Loaded by hand, since emitter() puts a wpPrefab into the scene. The list is still created on
    // the first frame and simply stays empty.
    ASSERT_TRUE(w.loadScene(
        R"({"objects":[{"name":"Runner","components":[{"type":"DroneDynamicWaypointEmitter"}]}]})"));
    auto* e = w.object("/Runner").getComponent<DroneDynamicWaypointEmitter>();
    w.frames(1);
    EXPECT_TRUE(w.logged("Runner does not have wpPrefab set."));
    ASSERT_NE(e->GetWaypointList(), nullptr);
    EXPECT_EQ(drops(e), 0u);
}

TEST_F(Breadcrumbs, TheFollowerAsksToBeLeftOutOfSightTests) {
    // The two objects differ only in name and layer, and the warning carries the object's name, so
    // one log can show who was warned and who was not.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Seen","components":[{"type":"DroneDynamicWaypointFollower"}]},
        {"name":"Quiet","layer":"Ignore Raycast","components":[{"type":"DroneDynamicWaypointFollower"}]}]})"));
    w.frames(1);
    EXPECT_TRUE(
        w.logged("It is recommended that a drone that follows dynamic waypoints should be in the 'Ignore "
                 "Raycast' layer, but Seen is not."));
    EXPECT_FALSE(
        w.logged("It is recommended that a drone that follows dynamic waypoints should be in the 'Ignore "
                 "Raycast' layer, but Quiet is not."));
}

TEST(DroneYard, TheTestYardLoadsWithItsGraphDronesAndTrail) {
    DroneWorld w(testing_support::droneContentDir());
    ASSERT_TRUE(w->loadSceneNow("DroneYard"));
    auto* follow = w.object("/FollowDrone").getComponent<FlyingDroneScript>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->userMode, DroneMode::Follow);
    EXPECT_EQ(follow->followee.get(), &w.object("/Runner"));
    auto* patrol = w.object("/PatrolDrone").getComponent<FlyingDroneScript>();
    auto* start = patrol->nextWaypoint->getComponent<DroneWaypointScript>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->NearestWaypoint(Vec3(58, 0, 28)), &w.object("/Waypoints/WP5"));
    // The emitter creates its list on this frame, and the next line dereferences it.
    w.frames(1);
    EXPECT_EQ(w.object("/Runner").getComponent<DroneDynamicWaypointEmitter>()->GetWaypointList()->size(), 1u);
    auto* sight = w.object("/FollowDrone").getComponent<DroneDynamicWaypointFollower>();
    EXPECT_TRUE(sight->TargetOccluded(w.object("/Runner").transform().position()))
        << "the wall stands between";
    EXPECT_FALSE(sight->TargetOccluded(Vec3(0, 4, 30)));
    EXPECT_FALSE(
        w.logged("It is recommended that a drone that follows dynamic waypoints should be in the 'Ignore "
                 "Raycast' layer, but FollowDrone is not."));
}

namespace {

// A drone at (0, 2, 0) in the "Ignore Raycast" layer, a wall across z = 10 from x = -15 to 15, and a
// runner that drops breadcrumbs where it is told to go.
class Follower : public ::testing::Test {
  protected:
    Follower() : w(testing_support::droneContentDir()) {
        // The wall spans x -15 to 15, y 0 to 4 and z 9.5 to 10.5. The drone has a collider of its
        // own, and its layer keeps that collider from blocking the casts that start inside it.
        EXPECT_TRUE(w.loadScene(R"({"objects":[
            {"name":"Drone","position":[0,2,0],"layer":"Ignore Raycast",
             "components":[{"type":"DroneDynamicWaypointFollower","castRadius":0.5},
                           {"type":"SphereCollider"}]},
            {"name":"Wall","position":[0,2,10],"components":[{"type":"BoxCollider","size":[30,4,1]}]},
            {"name":"Runner","position":[30,2,0],
             "components":[{"type":"DroneDynamicWaypointEmitter","wpPrefab":"template:DroneBreadcrumb",
                            "wpLifetime":100}]},
            {"name":"Loner","position":[0,2,30]}]})"));
        follower = w.object("/Drone").getComponent<DroneDynamicWaypointFollower>();
        runner = &w.object("/Runner");
        // Makes the runner drop its first breadcrumb at (30,2,0), so each test starts with a trail
        // of one.
        w.frames(1);
    }
    // Waits 0.6 s, longer than the half-second period, so one breadcrumb lands at p provided p is
    // more than 5 m from the last one. Standing still afterwards adds no second one.
    void runTo(const Vec3& p) {
        runner->transform().setPosition(p);
        w.advance(0.6);
    }
    DroneWorld w;
    DroneDynamicWaypointFollower* follower;
    SceneObject* runner;
};

}  // namespace

TEST_F(Follower, TheWallHidesWhatLiesBehindIt) {
    EXPECT_FALSE(follower->TargetOccluded(Vec3(20, 2, 0)));
    EXPECT_EQ(follower->lastHit().collider, nullptr);
    EXPECT_TRUE(follower->TargetOccluded(Vec3(0, 2, 20)));
    EXPECT_EQ(follower->lastHit().object(), &w.object("/Wall"));
    // The near face is at z = 9.5 and the sphere's radius is 0.5, so its centre travels 9.5 - 0.5
    // = 9 before contact.
    EXPECT_NEAR(follower->lastHit().distance, 9.0f, 0.1f) << "the sphere's edge meets the wall's face";
    EXPECT_TRUE(follower->TargetOccluded(Vec3(14.8f, 2, 20))) << "the cast is a sphere, not a thin ray";
}

TEST_F(Follower, TheHitIsKeptInARegisteredField) {
    const engine::FieldInfo* f = follower->typeInfo()->field("hitInfo");
    ASSERT_NE(f, nullptr);
    follower->TargetOccluded(Vec3(0, 2, 20));
    const engine::Json hit = f->write(follower);
    EXPECT_EQ(hit["collider"], "/Wall");
    EXPECT_NEAR(hit["distance"].get<float>(), 9.0f, 0.1f);
    // A clear cast has to reset the stored hit; otherwise the wall would still be reported here.
    follower->TargetOccluded(Vec3(20, 2, 0));
    EXPECT_EQ(f->write(follower)["collider"], nullptr);
}

TEST_F(Follower, EveryColliderOutsideIgnoreRaycastBlocksTheTargetsOwnIncluded) {
    struct Row {
        const char* layer;
        bool trigger;
        bool blocks;
    };
    const Row rows[] = {
        {"Default", false, true}, {"TransparentFX", false, true}, {"Water", false, true},
        {"UI", false, true},      {"Default", true, true},        {"Ignore Raycast", false, false},
    };
    for (const Row& r : rows) {
        SceneObject* body = w->createObject("Body");
        body->transform().setPosition(Vec3(-20, 2, 0));
        body->setLayer(engine::layerByName(r.layer));
        auto* box = body->addComponent<engine::BoxCollider>();
        box->setIsTrigger(r.trigger);
        // The target point is the centre of the box and the wall is nowhere near this path, so the
        // box alone decides the result. No frame runs after it is added, so it must count at once.
        EXPECT_EQ(follower->TargetOccluded(Vec3(-20, 2, 0)), r.blocks)
            << "a collider of its own in " << r.layer << (r.trigger ? " (trigger)" : "");
        w->destroy(body);
        // Destruction takes effect at the end of a frame. Without this step the old box would
        // still block the cast for the next row.
        w.frames(1);
    }
}

TEST_F(Follower, ATargetInSightIsFollowedItselfWhateverTheTrail) {
    runTo(Vec3(20, 2, 20));
    runTo(Vec3(25, 2, 0));
    EXPECT_EQ(follower->GetTargetPos(runner), Vec3(25, 2, 0));
}

// The line to (20,2,20) crosses the wall at x = 10, so the three newest breadcrumbs are hidden.
// Both (20,2,0) and (30,2,0) are in sight, which tells picking the newest from picking the oldest.
TEST_F(Follower, AHiddenTargetIsChasedThroughItsNewestBreadcrumbInSight) {
    // Oldest first: (30,2,0) in sight, (20,2,0) in sight, then two behind the wall, the runner too.
    runTo(Vec3(20, 2, 0));
    runTo(Vec3(20, 2, 20));
    runTo(Vec3(5, 2, 20));
    runTo(Vec3(0, 2, 26));
    const auto* list = runner->getComponent<DroneDynamicWaypointEmitter>()->GetWaypointList();
    ASSERT_EQ(list->size(), 5u);
    EXPECT_EQ(follower->GetTargetPos(runner), Vec3(20, 2, 0));
}

TEST_F(Follower, WhenEveryBreadcrumbIsHiddenTheTargetItselfIsUsed) {
    runTo(Vec3(5, 2, 20));
    auto* e = runner->getComponent<DroneDynamicWaypointEmitter>();
    // Removes the breadcrumb at (30,2,0), the only one in sight. The one left at (5,2,20) is
    // behind the wall, as its line crosses z = 10 at x = 2.5.
    e->DeleteWaypointFromList((*e->GetWaypointList())[0].get());
    ASSERT_EQ(e->GetWaypointList()->size(), 1u);
    EXPECT_EQ(follower->GetTargetPos(runner), Vec3(5, 2, 20));
    EXPECT_TRUE(w.log().lines().empty() ||
                !w.logged("DroneDynamicWaypointFollower.GetTarget():  No waypoint list."));
}

TEST_F(Follower, AHiddenTargetWithoutEmitterIsUsedAsItIsWithAnError) {
    // Loner stands behind the wall on purpose: a target in sight is returned as it is, and the
    // missing emitter would not matter.
    EXPECT_EQ(follower->GetTargetPos(&w.object("/Loner")), Vec3(0, 2, 30));
    EXPECT_TRUE(w.logged(
        "DroneDynamicWaypointFollower.GetTargetPos():  Supplied realTarget is not a waypoint emitter."));
}

TEST_F(Follower, AnEmitterBeforeItsFirstFrameHasNoList) {
    SceneObject* late = w->createObject("Late");
    late->transform().setPosition(Vec3(0, 2, 40));
    // No frame runs after this, so the emitter has not created its list and the follower meets a
    // null one.
    late->addComponent<DroneDynamicWaypointEmitter>();
    EXPECT_EQ(follower->GetTargetPos(late), Vec3(0, 2, 40));
    EXPECT_TRUE(w.logged("DroneDynamicWaypointFollower.GetTarget():  No waypoint list."));
}

TEST_F(Follower, SightTestsLeaveStrokesForASecond) {
    follower->TargetOccluded(Vec3(0, 2, 20));
    ASSERT_EQ(follower->debugLines().size(), 4u);
    const auto& ray = follower->debugLines()[0];
    EXPECT_EQ(ray.from, Vec3(0, 2, 0));
    EXPECT_EQ(ray.to, Vec3(0, 2, 20));
    EXPECT_EQ(ray.color, engine::Color(0, 1, 1, 1)) << "cyan: blocked";
    // Stroke 2 is a vertical mark at the target, reaching half a unit below and above it.
    EXPECT_EQ(follower->debugLines()[2].from, Vec3(0, 1.5f, 20));
    EXPECT_EQ(follower->debugLines()[2].to, Vec3(0, 2.5f, 20));
    follower->TargetOccluded(Vec3(20, 2, 0));
    EXPECT_EQ(follower->debugLines().size(), 8u);
    // Each test adds four strokes, so index 4 is the ray of the second one.
    EXPECT_EQ(follower->debugLines()[4].color, engine::Color(1, 0, 0, 1)) << "red: clear";
    w.advance(1.1);
    follower->TargetOccluded(Vec3(20, 2, 0));
    EXPECT_EQ(follower->debugLines().size(), 4u) << "older strokes are gone";
    follower->drawRayCasts = false;
    // No time has passed since the last call, so the four strokes are the earlier ones and this
    // call added none.
    follower->TargetOccluded(Vec3(20, 2, 0));
    EXPECT_EQ(follower->debugLines().size(), 4u);
}
