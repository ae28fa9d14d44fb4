/*
 * Checks the small interface animations: a drop, a slide, an endless rocking and text typed letter
 * by letter. Every test puts the behaviour under test on one element through loadElement, runs
 * frames, and reads the element's rect or label. The moving behaviours start by themselves in
 * their first frame and are judged by position or rotation; AutoType does nothing until typeText
 * is called, which is why its tests run a frame first and then call it. Expected times are counted
 * in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "flow/ui_animations.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// One canvas with an element at anchored (300, 400), carrying the behaviour under test.
engine::SceneObject& loadElement(TestWorld& world, const std::string& behaviourJson) {
    // The behaviour's JSON is spliced in as the last entry of the component list, so it must be
    // one complete object without a trailing comma. No frame has run yet when the element is
    // returned.
    const std::string scene =
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Element", "components": [{"type": "LayoutRect", "anchoredPosition": [300, 400]},
                                           {"type": "TextLabel"}, )" +
        behaviourJson + R"(]}]}]})";
    EXPECT_TRUE(world.loadScene(scene));
    return world.object("/Canvas/Element");
}

class UiAnimations : public ::testing::Test {
  protected:
    template <class T>
    T& element(const std::string& behaviourJson) {
        // Loads the scene anew with each call, so a test calls it once and uses rect and label
        // from then on.
        return *loadElement(world, behaviourJson).getComponent<T>();
    }
    engine::LayoutRect& rect() { return *world.object("/Canvas/Element").getComponent<engine::LayoutRect>(); }
    engine::TextLabel& label() { return *world.object("/Canvas/Element").getComponent<engine::TextLabel>(); }

    TestWorld world;
};

TEST_F(UiAnimations, FieldsStartAtTheirConstructionValues) {
    // Built outside any world, so these are the bare values of the type, before a scene sets
    // fields. The typing test further down relies on the 0.2.
    EXPECT_EQ(BackButtonAnimation{}.yAxis, 0.0f);
    EXPECT_EQ(BackButtonAnimation{}.time, 0.0f);
    EXPECT_EQ(BackButtonAnimation{}.delay, 0.0f);
    EXPECT_EQ(LevelButtonsAnimation{}.xAxis, 0.0f);
    EXPECT_EQ(LevelButtonsAnimation{}.time, 0.0f);
    EXPECT_EQ(LevelButtonsAnimation{}.delay, 0.0f);
    EXPECT_FLOAT_EQ(AutoType{}.letterPause, 0.2f);
}

TEST_F(UiAnimations, TheDropStandsStillThroughItsDelayThenBouncesOntoItsTargetWithoutPassingIt) {
    element<BackButtonAnimation>(R"({"type": "BackButtonAnimation", "yAxis": 100, "time": 1, "delay": 0.5})");
    world.frames(30);  // 0.5 s, the delay
    EXPECT_EQ(rect().anchoredPosition.y, 400.0f);
    EXPECT_EQ(rect().anchoredPosition.x, 300.0f);
    float lowest = 400.0f;
    bool roseAgain = false;
    // The move takes 60 frames after the delay; two more make sure that it has ended.
    for (int i = 0; i < 62; ++i) {
        const float before = rect().anchoredPosition.y;
        world.frames(1);
        const float y = rect().anchoredPosition.y;
        EXPECT_GE(y, 100.0f - 1e-3f);  // the target is never passed
        // The small margin keeps rounding from passing for a hop.
        if (y > before + 1e-3f) roseAgain = true;
        lowest = std::min(lowest, y);
    }
    EXPECT_TRUE(roseAgain) << "an out-bounce hops back from the target";
    EXPECT_FLOAT_EQ(rect().anchoredPosition.y, 100.0f);
    EXPECT_EQ(rect().anchoredPosition.x, 300.0f);
}

TEST(UiAnimationTimes, AZeroTimeMovesToTheTargetAtOnceAfterTheDelay) {
    const struct {
        bool slide;
        const char* json;
    } cases[] = {
        {false, R"({"type": "BackButtonAnimation", "yAxis": -50, "time": 0, "delay": 0.25})"},
        {true, R"({"type": "LevelButtonsAnimation", "xAxis": -50, "time": 0, "delay": 0.25})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TestWorld world;
        const engine::LayoutRect& rect = *loadElement(world, c.json).getComponent<engine::LayoutRect>();
        // Reads the axis the row's behaviour moves: x for the slide, y for the drop.
        const auto moved = [&] { return c.slide ? rect.anchoredPosition.x : rect.anchoredPosition.y; };
        world.frames(14);  // the first frame starts the tween and advances it; 14 frames are under 0.25 s
        EXPECT_EQ(moved(), c.slide ? 300.0f : 400.0f);
        // The fifteenth frame completes the 0.25 s delay, and with a time of 0 the same frame must
        // already put the element on its target.
        world.frames(1);
        EXPECT_EQ(moved(), -50.0f);
    }
}

TEST_F(UiAnimations, TheSlideMovesOnlyXWithTheDefaultOutQuadAndWithoutSnapping) {
    element<LevelButtonsAnimation>(
        R"({"type": "LevelButtonsAnimation", "xAxis": -101, "time": 1, "delay": 0})");
    world.frames(30);  // the first frame starts and advances the tween: 30 frames are half its time
    // Three quarters of the way from 300 to -101 is 300 - 401 * 0.75 = -0.75.
    EXPECT_NEAR(rect().anchoredPosition.x, 300.0f + (-101.0f - 300.0f) * 0.75f, 0.5f);
    world.frames(40);
    EXPECT_FLOAT_EQ(rect().anchoredPosition.x, -101.0f);
    EXPECT_EQ(rect().anchoredPosition.y, 400.0f);
}

TEST_F(UiAnimations, TheRockingSwingsBetweenPlusAndMinusFiveDegreesWithoutEnd) {
    element<LevelButtonRotate>(R"({"type": "LevelButtonRotate"})");
    float most = 0, least = 0;
    int turns = 0;
    float lastStep = 0, last = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        world.frames(1);
        const float r = rect().rotation;
        most = std::max(most, r);
        least = std::min(least, r);
        const float step = r - last;
        // Two steps of opposite sign make a negative product, which marks a turn. Frames without
        // movement are not stored as the last step, so a pause at the end of a swing does not hide
        // the turn.
        if (step * lastStep < 0) ++turns;
        if (step != 0) lastStep = step;
        last = r;
    }
    EXPECT_NEAR(most, 5.0f, 1e-3);
    EXPECT_NEAR(least, -5.0f, 1e-3);
    // Five seconds of swings of 0.5 s each turn about nine times.
    EXPECT_GE(turns, 8);
    EXPECT_LE(turns, 10);
}

TEST_F(UiAnimations, TheFirstSwingGoesToPlusFiveFromTheSceneRotation) {
    element<LevelButtonRotate>(R"({"type": "LevelButtonRotate"})");
    world.frames(2);
    EXPECT_GT(rect().rotation, 0.0f);
    // With the two frames above this makes 30, the 0.5 s of one swing.
    world.frames(28);
    EXPECT_NEAR(rect().rotation, 5.0f, 1e-3);
}

TEST_F(UiAnimations, AnEmptyMessageLeavesTheLabelEmptyAndEndsAtOnce) {
    AutoType& type = element<AutoType>(R"({"type": "AutoType"})");
    world.frames(1);
    label().text = "old";
    type.typeText(label(), "");
    // The old text is gone before any frame runs: the call clears the label itself.
    EXPECT_EQ(label().text, "");
    world.frames(60);
    EXPECT_EQ(label().text, "");
}

TEST_F(UiAnimations, TypingAddsTheFirstLetterAtOnceThenOneFramePlusTheLetterPauseApart) {
    AutoType& type = element<AutoType>(R"({"type": "AutoType"})");
    world.frames(1);
    type.typeText(label(), "Go!");
    // No frame has run since the call, so the first letter is put up inside typeText.
    EXPECT_EQ(label().text, "G");
    world.frames(1);  // the frame wait
    EXPECT_EQ(label().text, "G");
    world.frames(12);  // 0.2 s of game time
    EXPECT_EQ(label().text, "Go");
    // One frame of waiting and 12 frames of pause, the same distance as between the first two
    // letters.
    world.frames(13);
    EXPECT_EQ(label().text, "Go!");
    world.frames(60);
    EXPECT_EQ(label().text, "Go!");
}

TEST_F(UiAnimations, TypingStandsStillWhileTheTimeScaleIsZero) {
    AutoType& type = element<AutoType>(R"({"type": "AutoType", "letterPause": 0.1})");
    world.frames(1);
    type.typeText(label(), "abc");
    // Stopped after the first letter is up. Both the frame wait and the pause must then hold back
    // the second, however many frames go by.
    world->time().setScale(0);
    world.frames(120);
    EXPECT_EQ(label().text, "a");
    world->time().setScale(1);
    // One frame and the 0.1 s pause, 6 frames, make 7; the eighth is to spare.
    world.frames(8);
    EXPECT_EQ(label().text, "ab");
}

TEST_F(UiAnimations, TypingKeepsALetterOfSeveralBytesWhole) {
    AutoType& type = element<AutoType>(R"({"type": "AutoType", "letterPause": 0})");
    world.frames(1);
    // The accented letter is two bytes in UTF-8. Adding one byte at a time would leave half a
    // letter in the label for a while.
    type.typeText(label(), "\xC3\xA9t\xC3\xA9");  // "été"
    EXPECT_EQ(label().text, "\xC3\xA9");
    // Even with a pause of 0 a letter takes more than the frame wait alone, so two frames are
    // given for one letter.
    world.frames(2);
    EXPECT_EQ(label().text, "\xC3\xA9t");
}

TEST_F(UiAnimations, ASecondMessageWhileTypingAppendsBesideTheFirst) {
    AutoType& type = element<AutoType>(R"({"type": "AutoType", "letterPause": 0})");
    world.frames(1);
    type.typeText(label(), "ab");
    // Clears the label and puts up "x", but does not stop the first routine, which still has its
    // "b" to add.
    type.typeText(label(), "xy");
    EXPECT_EQ(label().text, "x");
    world.frames(10);
    // Only the length is checked, which leaves the order of "b" and "y" open.
    EXPECT_EQ(label().text.size(), 3u);  // "x", then "b" and "y" from both routines
}

}  // namespace
