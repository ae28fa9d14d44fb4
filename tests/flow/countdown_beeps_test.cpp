/*
 * Checks which second the countdown beeps for, first as a plain function of the time left and then
 * by listening to the audio source while the gameplay scene runs.
 */
#include <gtest/gtest.h>

#include "flow/countdown_beeps.h"
#include "flow/game_manager.h"
#include "flow/mission_ui.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

TEST(CountdownBeeps, OneBeepForEachOfTheLastTenSeconds) {
    // A begun second counts whole: 9.99 gives 10 and 0.01 gives 1. Zero means no beep.
    const struct {
        float left;
        int second;
    } cases[] = {{120, 0},  {10.5f, 0}, {10.0f, 10}, {9.99f, 10},
                 {9.0f, 9}, {0.01f, 1}, {0.0f, 0},   {-1.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(CountdownBeeps::beepSecond(c.left), c.second) << c.left;
}

TEST(CountdownBeeps, TheGameplaySceneBeepsThroughTheLastSecondsOnly) {
    TestWorld world;
    world->store().setInt("level", 1);
    ASSERT_TRUE(world->loadSceneNow("GamePlay"));
    world.frames(2);
    world->findObjectOfType<MissionUI>()->btnCloseBriefing();
    GameManager& game = *world->findObjectOfType<GameManager>();
    engine::AudioSource& beep = *world.object("/GameManager").getComponent<engine::AudioSource>();
    game.Timer(12);
    int beeps = 0;
    bool was = false;
    for (int i = 0; i < 60 * 13; ++i) {
        world.frames(1);
        const bool playing = beep.isPlaying();
        // Only the change from silent to playing counts, so a beep lasting several frames is
        // counted once.
        if (playing && !was) ++beeps;
        was = playing;
    }
    EXPECT_EQ(beeps, 10);
}

}  // namespace
