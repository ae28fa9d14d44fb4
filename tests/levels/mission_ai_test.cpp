/*
 * Plays the mission yard under each Mission value and checks what the controls, the clock and the
 * GameManager show at chosen moments. The mission must be set before the first frame, because that
 * frame does the set-up; start() keeps this order, and tests with several cases repeat it in a
 * fresh world. Progress is then reported through MissionDone(), and time is moved with advance(),
 * often to just before and just after an expected moment. Private state is read by name through
 * the registered fields.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "flow/game_manager.h"
#include "levels/missions/mission_ai.h"
#include "platform/describe.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

std::string yardScene() {
    std::ifstream in(std::string(M120_TEST_DIR) + "/scenes/mission/mission_yard.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mission yard: a play controller, a player carrying the bomb, three active soldiers and one in
// reserve, the debris the blast throws about, and the in-play panel with the weapon, joystick and clock.
class MissionAITest : public ::testing::Test {
  protected:
    MissionAITest() { EXPECT_TRUE(w.loadScene(yardScene(), "mission_yard.json")); }

    MissionAI& director() { return *w.object("/Mission").getComponent<MissionAI>(); }
    GameManager& manager() { return *w.object("/GameManager").getComponent<GameManager>(); }
    /// A registered field's value, private ones included.
    engine::Json field(const char* name) { return director().typeInfo()->field(name)->write(&director()); }
    // The label is empty until the clock's first tick, so an empty text means that no tick has
    // happened.
    std::string clockText() {
        return w.object("/Canvas/pnGamePlay/MissionClock/txtTimer").getComponent<engine::TextLabel>()->text;
    }
    // Sets the kind first and then runs the frame that reads it.
    void start(Mission kind) {
        director().mission = kind;
        w.frames(1);
    }
    TestWorld w;
};

// Checks the state right after set-up, before any tick, so the timer still holds its full 30 or
// 120.
TEST_F(MissionAITest, EachKindSetsUpItsControlsClockAndCount) {
    struct Case {
        Mission kind;
        bool weapon, clockShown, joystick, ticking;
        int timer, enemies;
    };
    // For example, the Mission4 row expects the weapon button, clock and joystick shown, a running
    // clock with 120 on it, and no soldiers to count.
    const Case cases[] = {
        {Mission::Mission1, true, false, true, false, 0, 0},
        {Mission::Mission2, false, true, true, true, 30, 0},
        {Mission::Mission3, true, false, false, false, 0, 3},
        {Mission::Mission4, true, true, true, true, 120, 0},
        {Mission::Mission5, false, false, true, false, 0, 0},
        {Mission::Mission6, true, false, true, false, 0, 3},
    };
    for (const Case& c : cases) {
        // A new world for each kind, since set-up belongs to the first frame and would carry over
        // from one kind to the next.
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(yardScene(), "mission_yard.json"));
        MissionAI& ai = *fresh.object("/Mission").getComponent<MissionAI>();
        ai.mission = c.kind;
        fresh.frames(1);
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(fresh.object("/Canvas/pnGamePlay/btnWeapon").activeSelf(), c.weapon) << kind;
        EXPECT_EQ(fresh.object("/Canvas/pnGamePlay/MissionClock").activeSelf(), c.clockShown) << kind;
        EXPECT_EQ(fresh.object("/Canvas/pnGamePlay/Joystick").activeSelf(), c.joystick) << kind;
        EXPECT_EQ(ai.isInvoking("timeClock"), c.ticking) << kind;
        EXPECT_EQ(ai.typeInfo()->field("timer")->write(&ai), c.timer) << kind;
        EXPECT_EQ(ai.typeInfo()->field("enemiesToKill")->write(&ai), c.enemies) << kind;
    }
}

TEST_F(MissionAITest, PlainMissionWaitsForItsObjectiveThenCompletes) {
    start(Mission::Mission1);
    // Longer than the 121 s of the longest clock, to show that this kind has no time limit.
    w.advance(200);
    EXPECT_FALSE(manager().isCompleted);
    EXPECT_FALSE(manager().isOver);
    director().MissionDone();
    EXPECT_TRUE(manager().isCompleted);
    EXPECT_FALSE(w.logged("Mission DOne"));
}

// The first tick comes 2 s after set-up and the others a second apart, so from then on the label
// reads 31 minus the whole seconds passed: 29 at 2 s, 1 at 30 s, 0 at 31 s.
TEST_F(MissionAITest, CarSpecialClockShows29AfterTwoSecondsAndEndsTheLevelAt31) {
    start(Mission::Mission2);
    // The assigning line is due 0.5 s after set-up; 0.45 and 0.55 s lie on either side of it.
    w.advance(0.45);
    EXPECT_FALSE(w.logged("car special assigning"));
    w.advance(0.1);
    EXPECT_TRUE(w.logged("car special assigning"));
    EXPECT_FALSE(w.logged("SendMessage Action has no receiver!"));  // no answer is required

    // Brings the time to 1.95 s, just short of the first tick; the next 0.1 s passes it.
    w.advance(1.4);
    EXPECT_EQ(clockText(), "");  // no tick yet
    w.advance(0.1);
    EXPECT_EQ(clockText(), "29");
    w.advance(28.9);  // 30.95 s after set-up
    EXPECT_EQ(clockText(), "1");
    EXPECT_FALSE(manager().isOver);
    w.advance(0.1);
    EXPECT_EQ(clockText(), "0");
    EXPECT_TRUE(manager().isOver);
    EXPECT_TRUE(w.object("/Canvas/pnGameOver").activeSelf());
    // About 33 s after set-up, so the label reads 31 - 33 = -2.
    w.advance(2);
    EXPECT_EQ(clockText(), "-2");  // the clock is never cancelled
}

TEST_F(MissionAITest, CompletingACarSpecialLeavesTheClockRunningWithoutEffect) {
    start(Mission::Mission2);
    w.advance(5);
    director().MissionDone();
    EXPECT_TRUE(manager().isCompleted);
    EXPECT_TRUE(w.logged("Mission DOne"));
    // Now 5 + 29.5 = 34.5 s after set-up. The last tick was at 34 s, which gives 31 - 34 = -3, and
    // the clock passed 0 after the level was completed.
    w.advance(29.5);
    EXPECT_EQ(clockText(), "-3");
    EXPECT_TRUE(manager().isOver);  // the flag is set, the game-over panel is not shown
    EXPECT_FALSE(w.object("/Canvas/pnGameOver").activeSelf());
    EXPECT_TRUE(w.object("/Canvas/pnLevelComplete").activeSelf());
}

TEST_F(MissionAITest, TimedMissionEnds121SecondsAfterSetUpAndStandsStillWhilePaused) {
    start(Mission::Mission4);
    // With the time scale at 0 the 10 s do not count, so the 121 s begin only when the scale is
    // back at 1.
    w->time().setScale(0);
    w.advance(10);
    EXPECT_EQ(clockText(), "");  // no tick yet
    w->time().setScale(1);
    // The last tick was at 120 s and left 1 on the clock; the one at 121 s brings 0 and ends the
    // level.
    w.advance(120.95);
    EXPECT_EQ(clockText(), "1");
    EXPECT_FALSE(manager().isOver);
    w.advance(0.1);
    EXPECT_EQ(clockText(), "0");
    EXPECT_TRUE(manager().isOver);
}

TEST_F(MissionAITest, SniperMissionCompletesOnTheLastActiveSoldier) {
    for (Mission kind : {Mission::Mission3, Mission::Mission6}) {
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(yardScene(), "mission_yard.json"));
        MissionAI& ai = *fresh.object("/Mission").getComponent<MissionAI>();
        GameManager& gm = *fresh.object("/GameManager").getComponent<GameManager>();
        ai.mission = kind;
        // The soldiers are counted in this frame, so it must run before the first report.
        fresh.frames(1);
        // Each report takes one off the count of 3: two leave 1, and the third reaches 0 and
        // completes the mission.
        ai.MissionDone();
        ai.MissionDone();
        EXPECT_FALSE(gm.isCompleted);
        ai.MissionDone();
        EXPECT_TRUE(gm.isCompleted);
        EXPECT_TRUE(fresh.logged("Mission DOne"));
        ai.MissionDone();  // below zero: the completion repeats without effect
        EXPECT_EQ(ai.typeInfo()->field("enemiesToKill")->write(&ai), -1);
        EXPECT_TRUE(fresh.object("/Canvas/pnLevelComplete").activeSelf());
    }
}

TEST_F(MissionAITest, SniperMissionWithNoSoldierCompletesOnTheFirstReport) {
    // They are switched off before start(), because only soldiers active at set-up are counted.
    for (const char* soldier : {"/Mission/Soldier1", "/Mission/Soldier2", "/Mission/Soldier3"})
        w.object(soldier).setActive(false);
    start(Mission::Mission3);
    EXPECT_EQ(field("enemiesToKill"), 0);
    director().MissionDone();
    // The count goes from 0 to -1 and the mission still completes, so completion must not depend
    // on the count being exactly 0.
    EXPECT_EQ(field("enemiesToKill"), -1);
    EXPECT_TRUE(manager().isCompleted);
}

// Follows one bomb from its placing to the blast 15 s later, with a second report in between that
// must change nothing.
TEST_F(MissionAITest, BombIsPlacedOnceAtItsPositionAndTheBlastThrowsTheDebris) {
    start(Mission::Mission5);
    director().MissionDone();
    // The bomb the player carries is switched off, and a separate TimeBomb object appears at the
    // placing position.
    EXPECT_FALSE(w.object("/Player/_Time_Bomb").activeSelf());
    EXPECT_EQ(field("once"), true);
    engine::SceneObject* bomb = w->find("TimeBomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(glm::distance(bomb->transform().position(), engine::Vec3(20, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(bomb->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(bomb->transform().localScale(), engine::Vec3(1, 1, 1));

    w.advance(5);
    director().MissionDone();  // no second bomb
    w.frames(1);
    int bombs = 0;
    // Counts every object of that name, because find() returns a single object and would not show
    // a second bomb.
    w->visitObjects([&](engine::SceneObject& o) {
        bombs += o.name() == "TimeBomb";
        return true;
    });
    EXPECT_EQ(bombs, 1);

    w.advance(10.1);  // 15 s after placing
    EXPECT_EQ(w->find("TimeBomb"), nullptr);
    EXPECT_NE(w->find("Explosion"), nullptr);
    // The director's reference to the bomb must be emptied once the bomb is gone.
    EXPECT_TRUE(director().timeBomb.empty());
    for (const char* piece : {"/Mission/Debris", "/Mission/Debris/Barrel", "/Mission/Debris/Crate"}) {
        auto* body = w.object(piece).getComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr) << piece;
        EXPECT_FLOAT_EQ(body->drag(), 1) << piece;
    }
    // Unlike the other pieces, Stored must be left without a body by the blast.
    EXPECT_EQ(w.object("/Mission/Debris/Stored").getComponent<engine::RigidBody>(), nullptr);
    // The blast alone decides nothing yet; the outcome follows about 4 s later, as the next test
    // shows.
    EXPECT_FALSE(manager().isCompleted);
    EXPECT_FALSE(manager().isOver);
}

TEST_F(MissionAITest, BlastKillsThePlayerOnlyWithinEightMetres) {
    struct Case {
        float x;
        bool dies;
    };
    // The bomb stands at x = 20, so 28 is exactly 8 m away and survives, 27.9 is 7.9 m away and
    // dies, and 0 is 20 m away and survives. The limit itself is outside the deadly range.
    for (const Case c : {Case{28.0f, false}, Case{27.9f, true}, Case{20.0f, true}, Case{0.0f, false}}) {
        TestWorld fresh;
        ASSERT_TRUE(fresh.loadScene(yardScene(), "mission_yard.json"));
        MissionAI& ai = *fresh.object("/Mission").getComponent<MissionAI>();
        GameManager& gm = *fresh.object("/GameManager").getComponent<GameManager>();
        ai.mission = Mission::Mission5;
        fresh.frames(1);
        fresh.object("/Player").transform().setPosition(engine::Vec3(c.x, 0, 0));
        ai.MissionDone();
        // The outcome is due 19 s after placing, 4 s after the blast; 18.9 and 19.1 s lie on
        // either side of it.
        fresh.advance(18.9);
        EXPECT_FALSE(gm.isCompleted || gm.isOver) << c.x;
        fresh.advance(0.2);
        EXPECT_EQ(gm.isOver, c.dies) << c.x;
        // Exactly one of the two flags is set: a survivor completes the level, a dead player ends
        // it.
        EXPECT_EQ(gm.isCompleted, !c.dies) << c.x;
        EXPECT_EQ(fresh.object("/Canvas/pnBlood").activeSelf(), c.dies) << c.x;
    }
}

TEST_F(MissionAITest, BombWithoutItsPlacingPositionEndsWithAnErrorLine) {
    // Switching the object off is enough for the lookup by name to miss it.
    w.object("/Mission/_bombPlacingPosition").setActive(false);
    start(Mission::Mission5);
    director().MissionDone();
    EXPECT_TRUE(w.logged("MissionAI: no object named _bombPlacingPosition"));
    // Past both the blast at 15 s and the outcome at 19 s, to show that the sequence stopped at
    // the error and nothing follows later.
    w.advance(20);
    EXPECT_EQ(w->find("TimeBomb"), nullptr);
    EXPECT_FALSE(manager().isCompleted || manager().isOver);
}

// Scenes and the tests above reach these members by name, so a renamed or unregistered one shows
// up here as a plain failure with its name.
TEST(MissionAIRegistration, EveryFieldAndOperationIsRegistered) {
    const engine::TypeInfo* type = app::gameRegistry().find("MissionAI");
    ASSERT_NE(type, nullptr);
    for (const char* f : {"mission", "enemiesToKill", "btnWeapon", "carSpecialCollider", "txtTimer", "timer",
                          "moveJoystick", "timeBomb", "explosion", "explosionObjects", "pnBlood", "once"})
        EXPECT_NE(type->field(f), nullptr) << f;
    // Handlers and routines are looked up separately, so each name must be registered as the right
    // kind.
    for (const char* h : {"MissionDone", "timeClock"}) EXPECT_NE(type->handler(h), nullptr) << h;
    for (const char* r : {"assignCarSpecial", "assignSniper", "assignBomb", "placingBomb"})
        EXPECT_NE(type->routine(r), nullptr) << r;
}

}  // namespace
