/*
 * Checks small scenery components by running a few frames and comparing where objects stand, which
 * way they face and which animation plays. Most tests load a scene with a single moving object and
 * work out the expected pose from speed, time or frame count. The follower tests run frames of
 * 0.02 s with one physics step each, since that object moves through a character controller; the
 * others use frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "levels/scenery/ambient_loop.h"
#include "levels/scenery/gangster_chase.h"
#include "levels/scenery/player_follower.h"
#include "levels/scenery/ponit.h"
#include "levels/scenery/wheel_mover.h"
#include "platform/describe.h"
#include "platform/engine/time.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Reads a field by its registered name through the type information and returns it as JSON. The
// name has to be registered, since the result of the lookup is used directly.
engine::Json field(engine::Component& c, const char* name) {
    return c.typeInfo()->field(name)->write(&c);
}

TEST(GangsterChase, TurnsTowardsAPlayerNearerThanThirtyMetres) {
    // The limit itself is outside: 29.9 m turns and 30.0 m does not.
    const struct {
        float distance;
        bool turns;
    } cases[] = {{29.9f, true}, {30.0f, false}, {45.0f, false}, {2.0f, true}};
    for (const auto& c : cases) {
        TestWorld w;
        ASSERT_TRUE(w.loadScene(R"({"objects":[
            {"name":"Gangster","components":[{"type":"GangsterChase","player":"Player"}]},
            {"name":"Player","position":[)" +
                                std::to_string(c.distance) + R"(,0,0]}]})"));
        w.frames(1);
        // The gangster starts out facing +z with the player along +x, so any turn towards the
        // player makes x positive. One frame turns a tenth of 90 degrees, which gives an x of
        // about 0.16, well above 0.01.
        const engine::Vec3 f = w.object("/Gangster").transform().forward();
        EXPECT_EQ(f.x > 0.01f, c.turns) << c.distance;
        if (!c.turns) {
            EXPECT_NEAR(f.z, 1.0f, 1e-5) << c.distance;
        }
    }
}

TEST(GangsterChase, TurnsATenthOfTheWayEachFrameIncludingPitch) {
    TestWorld w;
    // The player is almost straight overhead. The tiny z keeps the look direction from being
    // exactly vertical, where it would have no heading.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Gangster","components":[{"type":"GangsterChase","player":"Player"}]},
        {"name":"Player","position":[0,10,0.0001]}]})"));
    w.frames(1);
    // For a unit forward vector the arcsine of y is the pitch. A tenth of the quarter turn is
    // 0.157 radians, or 9 degrees.
    const float pitchAfterOne = std::asin(w.object("/Gangster").transform().forward().y);
    EXPECT_NEAR(pitchAfterOne, 0.1f * 1.5707963f, 1e-3);
    // Each frame leaves nine tenths of the remaining angle, so after 200 more practically none is
    // left and forward points straight up.
    w.frames(200);
    EXPECT_NEAR(w.object("/Gangster").transform().forward().y, 1.0f, 1e-3);
}

// A 10 m square walked at 6 m/s: where it stands and which way it faces after so many seconds.
constexpr const char* kSquareLoop = R"({"objects":[{"name":"Walker","components":[{"type":"AmbientLoop",
    "speed":6,"points":[[0,0,0],[10,0,0],[10,0,10],[0,0,10]]}]}]})";

TEST(AmbientLoop, GoesRoundItsClosedLoopFacingAlongIt) {
    // Distance is 6 m per second along the square. At 5.5 s that is 33 m: three sides of 10 m and
    // 3 m down the closing leg, from (0,0,10) to (0,0,7). At 7 s it is 42 m, one round of 40 m and
    // 2 m on.
    const struct {
        double seconds;
        engine::Vec3 at;
        engine::Vec3 facing;
    } cases[] = {
        {1.0, {6, 0, 0}, {1, 0, 0}},
        {2.0, {10, 0, 2}, {0, 0, 1}},
        {5.5, {0, 0, 7}, {0, 0, -1}},  // the closing leg, back to the first point
        {7.0, {2, 0, 0}, {1, 0, 0}},   // once round (40 m) and on
    };
    for (const auto& c : cases) {
        TestWorld w;
        ASSERT_TRUE(w.loadScene(kSquareLoop));
        w.frames(static_cast<int>(c.seconds * 60));
        const engine::Transform& t = w.object("/Walker").transform();
        // One frame covers 6/60 = 0.1 m, so the tolerance of 0.11 allows the walker to be one
        // frame ahead or behind.
        EXPECT_NEAR(glm::length(t.position() - c.at), 0.0f, 0.11f) << c.seconds;
        EXPECT_NEAR(glm::dot(t.forward(), c.facing), 1.0f, 1e-4) << c.seconds;
    }
}

TEST(AmbientLoop, StandsStillWhileTheGameIsPaused) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(kSquareLoop));
    // Frames still run at scale 0, but no game time passes in them.
    w->time().setScale(0);
    w.frames(120);
    EXPECT_NEAR(glm::length(w.object("/Walker").transform().position()), 0.0f, 1e-5);
    w->time().setScale(1);
    // One second after the pause the walker is 6 m along. Had the 120 paused frames counted, it
    // would have gone 18 m and be on the second side, at x = 10.
    w.frames(60);
    EXPECT_NEAR(w.object("/Walker").transform().position().x, 6.0f, 0.11f);
}

TEST(AmbientLoop, ItsPointsAreInItsParentsSpace) {
    TestWorld w;
    // The parent stands at x = 40, so 6 m along the first leg in its space is x = 46 in the world.
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Level","position":[40,0,0],"children":[{"name":"Car",
        "components":[{"type":"AmbientLoop","speed":6,"points":[[0,0,0],[10,0,0],[10,0,10]]}]}]}]})"));
    w.frames(60);
    EXPECT_NEAR(w.object("/Level/Car").transform().position().x, 46.0f, 0.11f);
}

TEST(AmbientLoop, FewerThanTwoPointsLeaveItWhereItStands) {
    TestWorld w;
    // The only point lies away from the object, so a jump to it would show.
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Gull","position":[3,4,5],
        "components":[{"type":"AmbientLoop","points":[[9,9,9]]}]}]})"));
    w.frames(30);
    EXPECT_NEAR(glm::length(w.object("/Gull").transform().position() - engine::Vec3(3, 4, 5)), 0.0f, 1e-5);
}

TEST(WheelMover, SpinsAboutTheChosenLocalAxesPerFrame) {
    // The turn goes by frames and not by seconds: three frames of 10 degrees times -1 make -30,
    // which reads back as 330. The first case switches the axes off explicitly, the others leave
    // the two unnamed ones at their defaults.
    const struct {
        const char* flags;
        engine::Vec3 afterThreeFrames;  // local Euler angles in degrees
    } cases[] = {
        {R"("X":false,"Y":false,"Z":false)", {0, 0, 0}},
        {R"("X":true)", {330, 0, 0}},  // turnSpeed 10, direction -1
        {R"("Z":true)", {0, 0, 330}},
        {R"("Y":true)", {0, 330, 0}},
    };
    for (const auto& c : cases) {
        TestWorld w;
        // The flags are spliced in straight after a comma, so each case has to supply at least
        // one.
        ASSERT_TRUE(w.loadScene(
            std::string(R"({"objects":[{"name":"Wheel","components":[{"type":"WheelMover","direction":-1,)") +
            c.flags + "}]}]}"));
        w.frames(3);
        const engine::Vec3 e = w.object("/Wheel").transform().localEulerAngles();
        EXPECT_NEAR(e.x, c.afterThreeFrames.x, 1e-3) << c.flags;
        EXPECT_NEAR(e.y, c.afterThreeFrames.y, 1e-3) << c.flags;
        EXPECT_NEAR(e.z, c.afterThreeFrames.z, 1e-3) << c.flags;
    }
}

TEST(WheelMover, DefaultsTurnTenDegreesForward) {
    // Built without a world or scene, so these are the bare defaults of the type. With no axis
    // chosen, a wheel left like this does not spin.
    WheelMover wheel;
    EXPECT_EQ(wheel.turnSpeed, 10.0f);
    EXPECT_EQ(wheel.direction, 1.0f);
    EXPECT_FALSE(wheel.X || wheel.Y || wheel.Z);
}

TEST(Ponit, IsUnassignedFromItsFirstFrame) {
    TestWorld w;
    // The scene asks for true, so a false after one frame shows that the component's first frame
    // overrides the loaded value.
    ASSERT_TRUE(
        w.loadScene(R"({"objects":[{"name":"Marker","components":[{"type":"Ponit","Assigned":true}]}]})"));
    w.frames(1);
    EXPECT_FALSE(w.object("/Marker").getComponent<Ponit>()->Assigned);
}

// A follower on flat ground with the player straight ahead along +x.
void loadFollower(TestWorld& w, float distance) {
    // The ground box is 1 m thick and centred at y = -0.5, so its top is at 0. Follower and player
    // share the same height, which makes the distance between them purely the x given here.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[200,1,200]}]},
        {"name":"Follower","position":[0,1.0,0],"components":[{"type":"CharacterController"},{"type":"Animation"},
            {"type":"PlayerFollower","Idle":"animation:Figure_Idle","Walk":"animation:Figure_Walk",
             "targetPlayer":"Player"}]},
        {"name":"Player","position":[)" +
                            std::to_string(distance) + R"(,1.0,0]}]})"));
}

/// Frames holding exactly one physics step each.
void steps(TestWorld& w, int n) {
    for (int i = 0; i < n; ++i) w->runFrame(0.02f);
}

// A test has to call load before the accessors, since they look objects up in the loaded scene.
class FollowerTest : public ::testing::Test {
  protected:
    void load(float distance) { loadFollower(w, distance); }
    PlayerFollower& follower() { return *w.object("/Follower").getComponent<PlayerFollower>(); }
    engine::Animation& animation() { return *w.object("/Follower").getComponent<engine::Animation>(); }
    float x() { return w.object("/Follower").transform().position().x; }
    void step(int n = 1) { steps(w, n); }
    TestWorld w;
};

TEST_F(FollowerTest, DefaultsAndFirstFramePlayIdleInALoop) {
    load(50);
    EXPECT_EQ(follower().maxForwardSpeed, 6.0f);
    EXPECT_EQ(follower().gravity, 20.0f);
    EXPECT_EQ(follower().followRange, 20);
    // Read before the first step, so this and the next check see the loaded defaults and not what
    // a frame has made of them.
    EXPECT_EQ(field(follower(), "isNear"), false);
    EXPECT_EQ(field(follower(), "moveDirection"), engine::Json::array({0, 0, 0}));
    step();
    EXPECT_EQ(animation().clip().name, "Figure_Idle");
    EXPECT_EQ(animation().wrapMode(), engine::WrapMode::Loop);
    EXPECT_TRUE(w.logged("Distance: 50"));
}

TEST(PlayerFollower, WalksOnlyBetweenThreeMetresAndTheFollowRange) {
    // Both limits are inclusive: at 3.0 m the follower counts as near and stands, and at 20.0 m it
    // still walks. At 21 m it does neither.
    const struct {
        float distance;
        bool walks, near;
    } cases[] = {{3.0f, false, true},
                 {2.0f, false, true},
                 {4.0f, true, false},
                 {20.0f, true, false},
                 {21.0f, false, false}};
    for (const auto& c : cases) {
        TestWorld w;
        loadFollower(w, c.distance);
        steps(w, 2);
        engine::SceneObject& o = w.object("/Follower");
        PlayerFollower& follower = *o.getComponent<PlayerFollower>();
        // The log line serves as the sign that the walking branch ran.
        EXPECT_EQ(w.logged("InSide Outer IF"), c.walks) << c.distance;
        EXPECT_EQ(field(follower, "isNear"), c.near) << c.distance;
        if (c.walks) {
            EXPECT_EQ(o.getComponent<engine::Animation>()->clip().name, "Figure_Walk") << c.distance;
        }
        if (!c.walks && !c.near) {
            // Beyond the range the controller is not moved at all, so gravity does not pull the
            // follower down either.
            EXPECT_NEAR(o.transform().position().y, 1.0f, 1e-4) << c.distance;  // nor falls
        }
    }
}

TEST_F(FollowerTest, OnceNearItOnlyStandsEvenWhenThePlayerMovesOff) {
    load(10);
    step(3);
    EXPECT_TRUE(w.logged("Inside Inner IF"));
    EXPECT_GT(x(), 0.5f);  // 60 m/s forward with the defaults
    // At 60 m/s a step covers 1.2 m, so the 7 m from 10 m down to 3 m take about six steps. The
    // limit of 50 only keeps the loop from running on if isNear is never set.
    for (int i = 0; i < 50 && field(follower(), "isNear") == false; ++i) step();
    EXPECT_EQ(field(follower(), "isNear"), true);
    EXPECT_EQ(animation().clip().name, "Figure_Idle");
    // Idle is set to play once here, unlike the looping idle of the first frame.
    EXPECT_EQ(animation().wrapMode(), engine::WrapMode::Once);

    // The new spot is 4 m ahead, a distance at which a fresh follower walks, so standing still can
    // only come from isNear staying set.
    w.object("/Player").transform().setPosition(engine::Vec3(x() + 4.0f, 1.0f, 0));
    const float stoodAt = x();
    step(10);
    EXPECT_NEAR(x(), stoodAt, 1e-3);  // at 4 m with isNear set it stands
}

}  // namespace
