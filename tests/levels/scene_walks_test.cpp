// A level in play reads what it needs from the world's indexes (tags, live seats, hook lists): its
// frames walk no part of the scene, however many objects the level holds.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/level_in_play.h"
#include "support/test_world.h"

namespace {

class LevelInPlay : public ::testing::TestWithParam<int> {};

TEST_P(LevelInPlay, ItsFramesWalkNoPartOfTheScene) {
    testing_support::TestWorld w;
    ASSERT_GT(app::startLevelInPlay(w.world(), GetParam()), 1000u);
    ASSERT_EQ(w->time().scale(), 1.0f) << "the level is in play";
    const std::uint64_t before = w->sceneWalks();
    w.frames(120);
    EXPECT_EQ(w->sceneWalks() - before, 0u) << "walks in 120 frames of level " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Table, LevelInPlay, ::testing::Range(1, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
