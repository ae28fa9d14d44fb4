/*
 * Changes or fills statics inside a block that owns a TestWorld, then reads them again after the
 * closing brace has destroyed it. The checks must stay outside that block, because the reset comes
 * with the world's end.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "levels/vehicles/helicopter/ui_game_controller.h"
#include "monetisation/admob_mediation.h"
#include "monetisation/cross_promo.h"
#include "support/test_world.h"

// The game's process-wide statics hold their values for one world: its end puts them back.
namespace {

engine::WorldStatic<double> rotation{0.0};
// Starting from 7 shows that the reset returns to the initial value and not merely to zero.
engine::WorldStatic<int> counter{7};

TEST(WorldStatic, ReadsAndWritesAsItsValueUntilTheWorldEnds) {
    {
        testing_support::TestWorld world;
        rotation += 2;
        counter = 9;
        EXPECT_DOUBLE_EQ(rotation, 2.0);
        EXPECT_EQ(static_cast<int>(counter), 9);
    }
    EXPECT_DOUBLE_EQ(rotation, 0.0);
    EXPECT_EQ(static_cast<int>(counter), 7);
}

TEST(WorldStatic, TheGamesSingletonsAndRotationDoNotOutliveTheirWorld) {
    {
        testing_support::TestWorld world;
        ASSERT_TRUE(world->loadSceneNow("GamePlay"));
        world.frames(1);
        // Without this check the null expected after the block would also pass if the scene had
        // never set the instance.
        EXPECT_TRUE(GameManager::instance.get());
        CrossPromo::pickGame = 3;
    }
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    EXPECT_DOUBLE_EQ(CrossPromo::pickGame, 0.0);
}

TEST(WorldStatic, TheRewardedAdSubscribersAndTheHelicopterHudDoNotOutliveTheirWorld) {
    {
        testing_support::TestWorld world;
        ASSERT_TRUE(world->loadSceneNow("Main"));
        world.frames(1);
        EXPECT_TRUE(UIGameController::runtime.get());
        AdmobMediation::OnRewardedVideoCompletedEvent.value().subscribe([] {});
    }
    EXPECT_EQ(UIGameController::runtime.get(), nullptr);
    EXPECT_FALSE(AdmobMediation::OnRewardedVideoCompletedEvent.value().hasSubscribers());
}

}  // namespace
