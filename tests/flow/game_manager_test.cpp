#include <gtest/gtest.h>

#include "flow/game_manager.h"

namespace {

std::string labelFor(float leftTime) {
    GameManager gm;
    gm.m_leftTime = leftTime;
    return GameManager::formatTime(gm.GetLeftMinutes(), gm.GetLeftSeconds());
}

TEST(CountdownLabel, ShowsWholeMinutesAndTwoDigitSeconds) {
    const struct {
        float left;
        const char* label;
    } cases[] = {
        {120.0f, " 2:00"},  {119.98f, " 1:59"}, {65.5f, " 1:05"},   {60.0f, " 1:00"},
        {59.999f, " 0:59"}, {10.0f, " 0:10"},   {9.5f, " 0:09"},    {0.99f, " 0:00"},
        {0.01f, " 0:00"},   {600.0f, " 10:00"}, {754.2f, " 12:34"},
    };
    for (const auto& c : cases) EXPECT_EQ(labelFor(c.left), c.label) << "with " << c.left << " s left";
}

TEST(CountdownLabel, MinutesAndSecondsAreFloorsOfTheTimeLeft) {
    const struct {
        float left;
        int minutes, seconds;
    } cases[] = {{0.0f, 0, 0}, {59.5f, 0, 59}, {61.2f, 1, 1}, {119.98f, 1, 59}, {3600.0f, 60, 0}};
    for (const auto& c : cases) {
        GameManager gm;
        gm.m_leftTime = c.left;
        EXPECT_EQ(gm.GetLeftMinutes(), c.minutes) << c.left;
        EXPECT_EQ(gm.GetLeftSeconds(), c.seconds) << c.left;
    }
}

TEST(UnlockRule, RaisesOnlyWhenTheHighestUnlockedLevelIsCompleted) {
    const struct {
        int level, levelUnlock, levelCount, after;
    } cases[] = {
        {1, 1, 9, 2},                // first completion of level 1
        {3, 3, 9, 4},                // the highest unlocked level, more levels after it
        {1, 5, 9, 5},                // replaying an earlier level unlocks nothing
        {4, 5, 9, 5}, {8, 8, 9, 9},  // the last level becomes unlocked
        {9, 9, 9, 9},                // never past the number of levels
        {2, 2, 2, 2}, {6, 3, 9, 3},  // a level above the unlocked one (written by test mode) unlocks nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::unlockedAfter(c.level, c.levelUnlock, c.levelCount), c.after)
            << "level " << c.level << ", unlocked " << c.levelUnlock << ", of " << c.levelCount;
}

}  // namespace
