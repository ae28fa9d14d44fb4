/*
 * Checks the mission briefing, the play controller's countdown and the nine-step tutorial on small
 * JSON scenes, calling button and step handlers directly and reading back labels, active flags and
 * log lines. The three meet in the world's time scale: an open briefing or a pause holds game
 * time, and with it the countdown, the tutorial's waits and its typed letters. An accepted step
 * raises Tutorial::count at once and starts a wait of one second; when that wait ends, it shows
 * the message for the count at that moment, or reports the mission done after the ninth step. The
 * level comes from Preferences, a singleton outside the world, so it is set before each scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/game_manager.h"
#include "flow/mission_ui.h"
#include "flow/preferences.h"
#include "flow/tutorial.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// A play controller with its countdown label, a plain mission director, the briefing panel with three
// levels' texts, and nine tutorial messages held inactive.
constexpr const char* kScene = R"({"objects":[
    {"name":"GameManager","components":[{"type":"GameManager","pnGamePlay":"Canvas/pnGamePlay",
        "pnPause":"Canvas/pnPause","timerBG":"Canvas/pnGamePlay/timerBG"}]},
    {"name":"Mission","components":[{"type":"MissionAI","mission":"Mission1"}]},
    {"name":"MissionUI","components":[{"type":"MissionUI","txtMission":"Canvas/pnMission/txtMission",
        "panelMission":"Canvas/pnMission","missions":["one","two","three"]}]},
    {"name":"Tutorial","components":[{"type":"Tutorial","tutorials":["Tips/T0","Tips/T1","Tips/T2","Tips/T3",
        "Tips/T4","Tips/T5","Tips/T6","Tips/T7","Tips/T8"]}]},
    {"name":"Tips","children":[{"name":"T0","active":false},{"name":"T1","active":false},{"name":"T2","active":false},
        {"name":"T3","active":false},{"name":"T4","active":false},{"name":"T5","active":false},
        {"name":"T6","active":false},{"name":"T7","active":false},{"name":"T8","active":false}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"pnGamePlay","components":[{"type":"LayoutRect"}],"children":[
            {"name":"timerBG","components":[{"type":"LayoutRect"},{"type":"Image"}],"children":[
                {"name":"Text","components":[{"type":"LayoutRect"},{"type":"TextLabel"}]}]}]},
        {"name":"pnPause","active":false,"components":[{"type":"LayoutRect"}]},
        {"name":"pnMission","active":false,"components":[{"type":"LayoutRect"}],"children":[
            {"name":"txtMission","components":[{"type":"LayoutRect"},{"type":"TextLabel"}]}]}]}]})";

// Tests call start() before anything else, because the accessors dereference components that exist
// once the scene is loaded. The briefing then holds the game, so most go on to close it before
// expecting time to move.
class BriefingTest : public ::testing::Test {
  protected:
    void start(int level) {
        Preferences::Instance().Level(level);
        ASSERT_TRUE(w.loadScene(kScene));
        w.frames(1);
    }
    GameManager& manager() { return *w.object("/GameManager").getComponent<GameManager>(); }
    MissionUI& briefing() { return *w.object("/MissionUI").getComponent<MissionUI>(); }
    Tutorial& tutorial() { return *w.object("/Tutorial").getComponent<Tutorial>(); }
    bool shown(int k) { return w.object("/Tips/T" + std::to_string(k)).activeSelf(); }
    /// The messages active now, by index.
    std::string shownMessages() {
        // One digit per active message, which works because there are nine steps. An empty string
        // means none is up, and "12" would mean that messages 1 and 2 overlap, so a comparison
        // also catches a message left behind.
        std::string out;
        for (int k = 0; k < Tutorial::kSteps; ++k)
            if (shown(k)) out += std::to_string(k);
        return out;
    }
    // Counts the lines instead of asking whether one exists, so that a level completed twice can
    // be told from one completed once.
    int completions() {
        const auto& lines = w.log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            return l.text == "Level Complete Fun";
        }));
    }
    using Handler = void (Tutorial::*)();
    // The position in this array is the step number and must match the order of the scene's
    // tutorials list; acknowledge(2), for example, calls PickUpCar.
    static constexpr Handler kHandlers[Tutorial::kSteps] = {
        &Tutorial::CharacterMove, &Tutorial::CharacterRotate, &Tutorial::PickUpCar,
        &Tutorial::GunAimSet,     &Tutorial::ShootFire,       &Tutorial::PlayerHealth,
        &Tutorial::MissionHelp,   &Tutorial::MissionKey,      &Tutorial::Radar,
    };
    // Passes the call on without looking at the current step, so tests can acknowledge out of
    // turn.
    void acknowledge(int k) { (tutorial().*kHandlers[k])(); }
    TestWorld w;
};

TEST_F(BriefingTest, LevelThreeShowsItsOwnTextAndTheCountdownWaitsForTheClose) {
    start(3);
    EXPECT_TRUE(w.object("/Canvas/pnMission").activeSelf());
    // Levels count from 1 and the missions list from 0, so level 3 shows the third text.
    EXPECT_EQ(w.object("/Canvas/pnMission/txtMission").getComponent<engine::TextLabel>()->text, "three");
    EXPECT_EQ(w->time().scale(), 0.0f);

    // Set while the briefing is open: five seconds pass in the world, yet the countdown keeps its
    // full 120.
    manager().Timer(120);
    w.advance(5);
    EXPECT_FLOAT_EQ(manager().m_leftTime, 120.0f);

    briefing().btnCloseBriefing();
    EXPECT_FALSE(w.object("/Canvas/pnMission").activeSelf());
    EXPECT_EQ(w->time().scale(), 1.0f);
    // The same five seconds now count, giving 120 - 5 = 115. The tolerance allows for time
    // advancing in frames.
    w.advance(5);
    EXPECT_NEAR(manager().m_leftTime, 115.0f, 0.05f);
}

TEST_F(BriefingTest, ReopeningStopsTheCountdownAndClosingResumesEvenFromThePause) {
    start(2);
    briefing().btnCloseBriefing();
    manager().Timer(120);
    w.advance(2);
    // The value is read back instead of assumed to be 118, so that the comparison after reopening
    // can be exact.
    const float left = manager().m_leftTime;

    briefing().btnOpenBriefing();
    EXPECT_TRUE(w.object("/Canvas/pnMission").activeSelf());
    w.advance(3);
    EXPECT_FLOAT_EQ(manager().m_leftTime, left);

    // Pausing on top of the open briefing sets up two holds on the same time scale. Closing the
    // briefing sets it to 1 regardless, and the second that follows must take more than 0.9 s off
    // the countdown.
    manager().btn_pause();
    briefing().btnCloseBriefing();
    EXPECT_EQ(w->time().scale(), 1.0f);  // closing resumes the game although the pause panel is up
    w.advance(1);
    EXPECT_LT(manager().m_leftTime, left - 0.9f);
}

TEST_F(BriefingTest, ALevelWithoutATextSaysSoAndStillHoldsTheGame) {
    // The scene has three texts, so level 5 lies past the end of the list. The expected result is
    // a log line, with the game still held as for any other level.
    start(5);
    EXPECT_TRUE(w.logged("MissionUI: no briefing text for level 5"));
    EXPECT_EQ(w->time().scale(), 0.0f);
}

TEST_F(BriefingTest, TutorialShowsTheFirstMessageAndStepsOnlyInOrder) {
    start(1);
    briefing().btnCloseBriefing();
    EXPECT_EQ(shownMessages(), "0");

    // The count is 0, so step 2 is not due and changes nothing. A step is accepted when its number
    // equals the count.
    acknowledge(2);  // PickUpCar before CharacterRotate
    EXPECT_EQ(tutorial().count, 0);
    acknowledge(0);
    EXPECT_TRUE(w.logged("First Click1"));
    acknowledge(0);  // a second CharacterMove advances nothing
    EXPECT_EQ(tutorial().count, 1);
    // The acknowledged message goes at once, while the next one needs the wait; in between none is
    // up.
    EXPECT_EQ(shownMessages(), "");
    acknowledge(2);
    EXPECT_EQ(tutorial().count, 1);
    // 0.95 s is just short of the wait and 0.95 + 0.1 = 1.05 s just past it, which pins it to
    // about one second.
    w.advance(0.95);
    EXPECT_EQ(shownMessages(), "");
    w.advance(0.1);
    EXPECT_EQ(shownMessages(), "1");
}

TEST_F(BriefingTest, TutorialHandlersDoNothingOutsideLevelOneButTheFirstClickIsLogged) {
    start(2);
    briefing().btnCloseBriefing();
    EXPECT_EQ(shownMessages(), "0");  // the scene is expected to keep it under level 1's root
    // All nine handlers run in order, which in level 1 would finish the tutorial. Here the count
    // stays at 0, and message 0 is not even hidden. The logged number is the level.
    for (int k = 0; k < Tutorial::kSteps; ++k) acknowledge(k);
    EXPECT_TRUE(w.logged("First Click2"));
    EXPECT_EQ(tutorial().count, 0);
    w.advance(2);
    EXPECT_EQ(shownMessages(), "0");
}

TEST_F(BriefingTest, TheWaitStandsStillWhileTheBriefingOrThePauseHoldsTheGame) {
    start(1);
    briefing().btnCloseBriefing();
    acknowledge(0);
    // The wait is already running when the briefing opens. The three seconds here and the three
    // under the pause must not use any of it up, so after resuming a full 1.05 s is still needed.
    briefing().btnOpenBriefing();
    w.advance(3);
    EXPECT_EQ(shownMessages(), "");
    briefing().btnCloseBriefing();
    manager().btn_pause();
    w.advance(3);
    EXPECT_EQ(shownMessages(), "");
    manager().btn_resume();
    w.advance(1.05);
    EXPECT_EQ(shownMessages(), "1");
}

TEST_F(BriefingTest, AnAcknowledgementDuringTheWaitSkipsItsMessage) {
    start(1);
    briefing().btnCloseBriefing();
    acknowledge(0);
    w.advance(0.5);
    // Two waits now overlap: the first ends at 1 s, the second at 1.5 s. At 1.05 s the first finds
    // the count at 2 and shows message 2; at 1.55 s the second finds the same count and changes
    // nothing.
    acknowledge(1);  // step 1's message has not been shown yet
    EXPECT_EQ(tutorial().count, 2);
    w.advance(0.55);
    EXPECT_EQ(shownMessages(), "2");  // the first wait shows the step current when it ends
    w.advance(0.5);
    EXPECT_EQ(shownMessages(), "2");
    EXPECT_FALSE(shown(1));
}

TEST_F(BriefingTest, TwoWaitsEndingOnTheLastStepBothReportTheMissionDone) {
    start(1);
    briefing().btnCloseBriefing();
    // Acknowledges steps 0 to 6 with a full wait after each, which leaves the count at 7 and
    // message 7 on screen.
    for (int k = 0; k < 7; ++k) {
        acknowledge(k);
        w.advance(1.05);
    }
    EXPECT_EQ(shownMessages(), "7");
    acknowledge(7);
    w.advance(0.5);
    // Raises the count to 9 halfway through the wait for step 7. Both waits therefore end past the
    // last message, at about 1 s and 1.5 s, and both take the reporting path.
    acknowledge(8);
    w.advance(0.55);
    EXPECT_EQ(completions(), 1);  // the first wait reports; the play controller completes once
    w.advance(0.5);
    EXPECT_EQ(shownMessages(), "");
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(manager().isCompleted);
}

TEST_F(BriefingTest, EveryStepInTurnReportsTheMissionOnceOneSecondAfterTheNinth) {
    start(1);
    briefing().btnCloseBriefing();
    for (int k = 0; k < Tutorial::kSteps; ++k) {
        EXPECT_EQ(shownMessages(), std::to_string(k));
        acknowledge(k);
        // After the ninth step the clock stops at 0.95 s, short of the wait, so that the mission
        // can be seen still open; the 0.1 s below crosses it.
        w.advance(k < 8 ? 1.05 : 0.95);
    }
    EXPECT_FALSE(manager().isCompleted);
    w.advance(0.1);
    EXPECT_TRUE(manager().isCompleted);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(tutorial().count, 9);
}

TEST_F(BriefingTest, NoMissionDirectorIsALogLine) {
    Preferences::Instance().Level(1);
    std::string scene = kScene;
    // This text must match the component in kScene character for character. If it did not, find
    // would return npos and erase would throw. Removing it leaves an empty components array, so
    // the Mission object stays but has no director.
    const std::string director = R"({"type":"MissionAI","mission":"Mission1"})";
    scene.erase(scene.find(director), director.size());
    ASSERT_TRUE(w.loadScene(scene));
    w.frames(1);
    briefing().btnCloseBriefing();
    for (int k = 0; k < Tutorial::kSteps; ++k) acknowledge(k);  // all at once: each wait sees 9
    w.advance(1.1);
    EXPECT_TRUE(w.logged("Tutorial: no live MissionAI to report the finished tutorial to"));
    // With no director to pass the report on, the play controller does not complete the level.
    EXPECT_FALSE(manager().isCompleted);
}

}  // namespace

namespace {

// Messages that carry an AutoType type their text in as they are shown, a letter a frame plus 0.05 s of
// game time; they stand still while the briefing holds the game. The briefing's text is there whole.
constexpr const char* kTypedScene = R"({"objects":[
    {"name":"MissionUI","components":[{"type":"MissionUI","txtMission":"Canvas/pnMission/txtMission",
        "panelMission":"Canvas/pnMission","missions":["Park the car in the bay."]}]},
    {"name":"Tutorial","components":[{"type":"Tutorial","tutorials":["Canvas/T0","Canvas/T1","Canvas/T2",
        "Canvas/T3","Canvas/T4","Canvas/T5","Canvas/T6","Canvas/T7","Canvas/T8"]}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"T0","active":false,"components":[{"type":"LayoutRect"},{"type":"AutoType","letterPause":0.05}],
         "children":[{"name":"Text","components":[{"type":"LayoutRect"},{"type":"TextLabel","text":"Walk"}]}]},
        {"name":"T1","active":false,"components":[{"type":"LayoutRect"},{"type":"AutoType","letterPause":0.05}],
         "children":[{"name":"Text","components":[{"type":"LayoutRect"},{"type":"TextLabel","text":"Look"}]}]},
        {"name":"T2","active":false,"components":[{"type":"LayoutRect"}],
         "children":[{"name":"Text","components":[{"type":"LayoutRect"},{"type":"TextLabel","text":"Get in"}]}]},
        {"name":"T3","active":false},{"name":"T4","active":false},{"name":"T5","active":false},
        {"name":"T6","active":false},{"name":"T7","active":false},{"name":"T8","active":false},
        {"name":"pnMission","active":false,"components":[{"type":"LayoutRect"}],"children":[
            {"name":"txtMission","components":[{"type":"LayoutRect"},{"type":"TextLabel"}]}]}]}]})";

// There is no play controller in this scene, so the briefing alone decides when game time runs.
TEST(TypedTutorial, MessagesTypeThemselvesInGameTimeAndTheBriefingStandsWhole) {
    TestWorld w;
    Preferences::Instance().Level(1);
    ASSERT_TRUE(w.loadScene(kTypedScene));
    w.frames(1);
    auto text = [&](const std::string& path) {
        return w.object(path).getComponent<engine::TextLabel>()->text;
    };
    EXPECT_EQ(text("/Canvas/pnMission/txtMission"), "Park the car in the bay.");
    // The briefing holds time still: the first letter is there at once, the rest waits.
    EXPECT_EQ(text("/Canvas/T0/Text"), "W");
    // A full second would be enough for the whole word if the letters ran on unscaled time.
    w.advance(1.0);
    EXPECT_EQ(text("/Canvas/T0/Text"), "W");
    w.object("/MissionUI").getComponent<MissionUI>()->btnCloseBriefing();
    w.frames(1);
    // Just over one letter pause, so exactly one more letter is due. The half second that follows
    // leaves ample room for the remaining two.
    w.advance(0.06);
    EXPECT_EQ(text("/Canvas/T0/Text"), "Wa");
    w.advance(0.5);
    EXPECT_EQ(text("/Canvas/T0/Text"), "Walk");

    Tutorial& tutorial = *w.object("/Tutorial").getComponent<Tutorial>();
    tutorial.CharacterMove();
    // The wait ends at about 1 s, leaving some 0.02 s for the new message. That is less than the
    // 0.05 s pause, so its first letter stands alone.
    w.advance(1.02);
    EXPECT_TRUE(w.object("/Canvas/T1").activeSelf());
    EXPECT_EQ(text("/Canvas/T1/Text"), "L");
    w.advance(0.5);
    EXPECT_EQ(text("/Canvas/T1/Text"), "Look");
    // A message without an AutoType shows its text whole.
    tutorial.CharacterRotate();
    // The same 1.02 s that gave the previous message one letter shows all of "Get in".
    w.advance(1.02);
    EXPECT_EQ(text("/Canvas/T2/Text"), "Get in");
}

}  // namespace
