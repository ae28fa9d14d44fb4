/*
 * Checks the text for the time left on the countdown, first as a plain function of its two inputs
 * and then on the level-complete panel of the real gameplay scene.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "flow/time_left_label.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

TEST(TimeLeftLabel, SaysWhatWasLeftOfTheCountdownInWholeSeconds) {
    // Part seconds are dropped, so 83.9 gives 1:23; a countdown that overshot to -0.5 shows 0:00;
    // and when none ran, the 50 left is ignored.
    const struct {
        bool ran;
        float left;
        const char* text;
    } cases[] = {
        {true, 83.9f, "Time left 1:23"}, {true, 120.0f, "Time left 2:00"}, {true, 9.0f, "Time left 0:09"},
        {true, 0.0f, "Time left 0:00"},  {true, -0.5f, "Time left 0:00"},  {false, 50.0f, "No time limit"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeLeftLabel::textFor(c.ran, c.left), c.text) << c.left;
}

TEST(TimeLeftLabel, TheResultPanelsShowTheCountdownLeftWhenTheyOpen) {
    TestWorld world;
    world->store().setInt("level", 1);
    ASSERT_TRUE(world->loadSceneNow("GamePlay"));
    world.frames(2);
    GameManager& game = *world->findObjectOfType<GameManager>();
    game.Timer(120);
    // Set by hand after Timer has started the countdown. 75.5 s reads 1:15, and it must still do
    // so after the 1.5 s wait, in which a running countdown would have dropped lower.
    game.m_leftTime = 75.5f;
    game.LevelComplete();
    world.advance(1.5);
    EXPECT_EQ(world.object("/Canvas/pnLevelComplete/TimeLeft").getComponent<engine::TextLabel>()->text,
              "Time left 1:15");
}

}  // namespace
