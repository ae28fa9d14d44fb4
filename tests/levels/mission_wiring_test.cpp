/*
 * Checks how mission components pass their results on. Zones, the passenger count and the getaway
 * chase report to a Mission object, and the tests see the outcome through isCompleted on the game
 * manager; a wreck shows through isOver, the plant button and the guide arrow through which
 * objects are active. Scenes are JSON text appended to a common head and get one frame before a
 * test acts on them. After that, frames runs a number of frames of a sixtieth of a second, and
 * advance takes seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/game_manager.h"
#include "levels/enemies/getaway_car.h"
#include "levels/missions/guide_arrow.h"
#include "levels/missions/objective_trigger.h"
#include "levels/missions/passenger_count.h"
#include "levels/missions/plant_bomb_button.h"
#include "levels/missions/player_trigger.h"
#include "levels/missions/wreck.h"
#include "levels/scenery/look_at_target_controller.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Stops inside the objects array after a comma, so at least one more object and the closing
// brackets have to follow.
constexpr const char* kHead = R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager"}]},
    {"name":"Mission","components":[{"type":"MissionAI","mission":"Mission1"}]},)";

class WiringTest : public ::testing::Test {
  protected:
    void load(const std::string& objects) {
        ASSERT_TRUE(w.loadScene(kHead + objects + "]}"));
        w.frames(1);
    }
    void place(const std::string& path, float x, float z) {
        w.object(path).transform().setPosition(engine::Vec3(x, 0, z));
    }
    GameManager& manager() { return *w.object("/GameManager").getComponent<GameManager>(); }
    TestWorld w;
};

TEST_F(WiringTest, AnObjectiveZoneReportsThePlayerOnce) {
    load(R"({"name":"Gate","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},
                {"type":"ObjectiveTrigger","mission":"Mission"}]},
            {"name":"Crate","position":[20,0,0],"components":[{"type":"RigidBody","isKinematic":true},{"type":"SphereCollider"}]},
            {"name":"Heli","tag":"Player","position":[40,0,0],"components":[{"type":"RigidBody","isKinematic":true},{"type":"SphereCollider"}]})");
    // The untagged crate goes in first and stays there, so completion can come only from the
    // object tagged Player. Three frames cover 0.05 s; a single one is shorter than a 0.02 s
    // physics step and could pass without a trigger report.
    place("/Crate", 0, 0);
    w.frames(3);
    EXPECT_FALSE(manager().isCompleted);
    place("/Heli", 0, 0);
    w.frames(3);
    EXPECT_TRUE(manager().isCompleted);
    EXPECT_TRUE(w.object("/Gate").getComponent<ObjectiveTrigger>()->reported);
}

TEST_F(WiringTest, APlayerZoneCallsItsBindingsOnce) {
    // The effect is named in the scene data here: entering calls the handler MissionDone on
    // Mission, where the objective zone above holds a reference to the mission instead.
    load(R"({"name":"Bay","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},
                {"type":"PlayerTrigger","onEnter":[{"target":"Mission","handler":"MissionDone"}]}]},
            {"name":"Car","tag":"Player","position":[40,0,0],"components":[{"type":"RigidBody","isKinematic":true},{"type":"SphereCollider"}]})");
    place("/Car", 0, 0);
    w.frames(3);
    EXPECT_TRUE(manager().isCompleted);
    EXPECT_TRUE(w.object("/Bay").getComponent<PlayerTrigger>()->entered);
}

// The route runs 50 m along z to P1 and 50 m along x to P2, which takes 10 s at speed 10. The
// player's car starts 40 m behind.
constexpr const char* kChase =
    R"({"name":"Getaway","components":[{"type":"GetawayCar","speed":10,"player":"Car",
        "mission":"Mission","route":["P1","P2"]}]},
    {"name":"P1","position":[0,0,50]},{"name":"P2","position":[50,0,50]},
    {"name":"Car","position":[0,0,-40]})";

TEST_F(WiringTest, TheGetawayCarWaitsForActionThenDrivesItsRouteAndStops) {
    load(kChase);
    w.advance(2);
    EXPECT_NEAR(w.object("/Getaway").transform().position().z, 0.0f, 1e-4);
    EXPECT_EQ(w->sendMessage(w.object("/Getaway"), "Action"), 1);
    w.advance(2);
    EXPECT_NEAR(w.object("/Getaway").transform().position().z, 20.0f, 0.3f);
    w.advance(6);  // 80 m in all: 50 m to P1, then 30 m along x
    EXPECT_NEAR(w.object("/Getaway").transform().position().x, 30.0f, 0.3f);
    EXPECT_GT(w.object("/Getaway").transform().forward().x, 0.99f);
    // This makes 18 s of driving, enough for 180 m on a route of 100 m, so standing at P2 shows
    // that the car does not overrun the end.
    w.advance(10);
    const engine::Vec3 end = w.object("/Getaway").transform().position();
    EXPECT_NEAR(end.x, 50.0f, 1e-3);
    EXPECT_NEAR(end.z, 50.0f, 1e-3);
    // Finishing the route must not count as a catch; the player's car has not moved from z = -40.
    EXPECT_FALSE(manager().isCompleted);
}

TEST_F(WiringTest, TouchingOrStayingCloseCatchesTheGetawayCar) {
    // The cases bracket the limits: 3 m is a catch almost at once, 10 m only after a time between
    // 2.5 and 3.2 s, and 14 m is too far even for 10 s.
    const struct {
        float behind;  // metres behind the fleeing car, kept every frame
        double seconds;
        bool caught;
    } cases[] = {{3.0f, 0.1, true}, {10.0f, 2.5, false}, {10.0f, 3.2, true}, {14.0f, 10, false}};
    for (const auto& c : cases) {
        // Each case gets its own world, so a catch or a log line from one cannot show up in the
        // next.
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(kHead + std::string(kChase) + "]}"));
        fresh.frames(1);
        engine::SceneObject& getaway = fresh.object("/Getaway");
        fresh->sendMessage(getaway, "Action");
        for (double t = 0; t < c.seconds; t += 1.0 / 60) {
            // The gap is set before the frame runs, and the getaway car can add up to 10/60, about
            // 0.17 m, to it during the frame.
            const engine::Vec3 p = getaway.transform().position();
            fresh.object("/Car").transform().setPosition(p - engine::Vec3(0, 0, c.behind));
            fresh.frames(1);
        }
        EXPECT_EQ(getaway.getComponent<GetawayCar>()->caught, c.caught)
            << c.behind << " m for " << c.seconds << " s";
        EXPECT_EQ(fresh.logged("Level Complete Fun"), c.caught) << c.behind;
    }
}

TEST_F(WiringTest, ThePlantButtonShowsNearTheSpotWhileTheBombIsCarried) {
    load(R"({"name":"Planter","components":[{"type":"PlantBombButton","player":"Ship","target":"Spot",
                "carried":"Ship/_Time_Bomb","button":"Plant","range":10}]},
            {"name":"Spot","position":[0,0,100]},{"name":"Plant"},
            {"name":"Ship","children":[{"name":"_Time_Bomb"}]})");
    // The scene leaves the button active, so it is the first frame that hides it, with the ship
    // 100 m away and a range of 10.
    EXPECT_FALSE(w.object("/Plant").activeSelf());
    place("/Ship", 0, 91);
    w.frames(1);
    EXPECT_TRUE(w.object("/Plant").activeSelf());
    // The ship is still 9 m from the spot, so only the missing bomb can hide the button.
    w.object("/Ship/_Time_Bomb").setActive(false);
    w.frames(1);
    EXPECT_FALSE(w.object("/Plant").activeSelf());
}

TEST_F(WiringTest, EveryoneSeatedReportsOnce) {
    load(
        R"({"name":"Count","components":[{"type":"PassengerCount","mission":"Mission","seated":["S1","S2"]}]},
            {"name":"S1","active":false},{"name":"S2","active":false})");
    // The seats fill in the reverse of their listed order, and one of the two is not enough.
    w.object("/S2").setActive(true);
    w.frames(1);
    EXPECT_FALSE(manager().isCompleted);
    w.object("/S1").setActive(true);
    w.frames(1);
    EXPECT_TRUE(manager().isCompleted);
}

TEST_F(WiringTest, AWreckEndsTheLevelAfterItsDelay) {
    load(R"({"name":"Bang","active":false,"components":[{"type":"Wreck","delay":2}]})");
    // Longer than the delay of 2 s, but the object is inactive, so this time must not count. The
    // delay runs from the switch-on: 1.9 s is too early, 2.1 s is past it.
    w.advance(5);
    EXPECT_FALSE(manager().isOver);
    w.object("/Bang").setActive(true);
    w.advance(1.9);
    EXPECT_FALSE(manager().isOver);
    w.advance(0.2);
    EXPECT_TRUE(manager().isOver);
}

// The arrow turns to the first leg still to go; a leg may be watched through another object (the
// bomb still on deck), and with every leg done the arrow is put away.
TEST_F(WiringTest, TheGuideArrowPointsAtTheFirstLegStillToGo) {
    // until has one entry for three targets, so the first leg is watched through the bomb and the
    // other two through their own targets. That is why switching Pier off leaves the guide on leg
    // 0.
    load(
        R"({"name":"Guide","components":[{"type":"GuideArrow","arrow":"Ship/Arrow","targets":["Pier","Stop2","Safe"],
                "until":["Ship/Bomb"]}]},
            {"name":"Pier","position":[0,0,100]},{"name":"Stop2","position":[100,0,0]},{"name":"Safe","position":[-100,0,0]},
            {"name":"Ship","children":[{"name":"Bomb"},
                {"name":"Arrow","components":[{"type":"LookAtTargetController","smooth":false}]}]})");
    const struct {
        const char* off;  // switched off before the frame
        int leg;
        const char* target;
    } steps[] = {{nullptr, 0, "/Pier"},
                 {"/Pier", 0, "/Pier"},
                 {"/Ship/Bomb", 1, "/Stop2"},
                 {"/Stop2", 2, "/Safe"},
                 {"/Safe", 3, nullptr}};
    auto& guide = *w.object("/Guide").getComponent<GuideArrow>();
    auto& arrow = *w.object("/Ship/Arrow").getComponent<LookAtTargetController>();
    for (const auto& step : steps) {
        // The switches add up from row to row; by the last one all three watched objects are off
        // and the arrow has nothing left to point at.
        if (step.off) w.object(step.off).setActive(false);
        w.frames(1);
        EXPECT_EQ(guide.leg, step.leg) << (step.off ? step.off : "start");
        EXPECT_EQ(w.object("/Ship/Arrow").activeSelf(), step.target != nullptr);
        if (step.target) {
            EXPECT_EQ(arrow.Target.get(), &w.object(step.target));
        }
    }
    // With Safe active again the guide goes back from leg 3 to leg 2, so the leg follows the
    // present state of the objects and does not only count upwards.
    w.object("/Safe").setActive(true);
    w.frames(1);
    EXPECT_EQ(guide.leg, 2);
    EXPECT_TRUE(w.object("/Ship/Arrow").activeSelf());
}

}  // namespace
