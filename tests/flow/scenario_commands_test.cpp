/*
 * Runs short scenario scripts as text and checks the exit code and the exact last message of each.
 * Every row of the table is its own test with its own runner, so no script sees the state another
 * left behind. The rows cover clicks, expectations on text, components and ads, and the ads
 * commands, both where they fail while running and where they are written wrongly.
 */
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/scenario.h"

namespace {

struct ScriptCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* script;
    // 0 when the script passes, 1 when an expectation or a click is not met, 2 when a command is
    // malformed or unknown.
    int code;
    const char* message;  // empty: passes
};

class FlowCommands : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(FlowCommands, ExitCodeAndMessage) {
    app::ScenarioOptions options;
    options.contentDir = M120_CONTENT_DIR;
    app::ScenarioRunner runner(app::gameRegistry(), options);
    // The second argument is the script's name as it appears in front of the line number in
    // messages.
    const int code = runner.runText(GetParam().script, "t.play", M120_TEST_DIR);
    EXPECT_EQ(code, GetParam().code) << runner.lastMessage();
    EXPECT_EQ(runner.lastMessage(), GetParam().message);
}

// Scripts on the gameplay scene; each starts it and runs its first frame.
#define PLAY "start GamePlay\nframes 1\ncall MissionUI.btnCloseBriefing\n"

INSTANTIATE_TEST_SUITE_P(
    Table, FlowCommands,
    ::testing::Values(
        ScriptCase{"ClickRunsTheBindings", PLAY "click /Canvas/pnGamePlay/PauseButton\nexpect timescale 0\n",
                   0, ""},
        ScriptCase{"ClickOnAnInactiveButton", PLAY "click /Canvas/pnPause/ResumeButton\n", 1,
                   "t.play:4: expected /Canvas/pnPause/ResumeButton active to click, got inactive"},
        ScriptCase{
            "ClickOnANonInteractableButton",
            PLAY
            "set /Canvas/pnGamePlay/PauseButton.interactable false\nclick /Canvas/pnGamePlay/PauseButton\n",
            1, "t.play:5: expected /Canvas/pnGamePlay/PauseButton interactable, got not interactable"},
        ScriptCase{"ClickOnSomethingWithoutAButton", PLAY "click /Canvas/pnGamePlay/timerBG\n", 1,
                   "t.play:4: expected /Canvas/pnGamePlay/timerBG to have a Button, got none"},
        ScriptCase{"ExpectTextMismatch", PLAY "expect text /Canvas/pnGamePlay/timerBG/TimerText \" 1:00\"\n",
                   1, "t.play:4: expected text \" 1:00\", got \" 2:00\""},
        ScriptCase{"ExpectEnabledMismatch",
                   PLAY "expect enabled /Canvas/pnGamePlay/PauseButton Button false\n", 1,
                   "t.play:4: expected /Canvas/pnGamePlay/PauseButton Button enabled false, got true"},
        ScriptCase{"ExpectAdsShownMismatch", PLAY "expect ads interstitial shown 1\n", 1,
                   "t.play:4: expected interstitial shown 1, got 0"},
        ScriptCase{"ExpectAdsUnitMismatch", PLAY "expect ads rewarded unit \"rv\"\n", 1,
                   "t.play:4: expected the newest rewarded for unit \"rv\", got none"},
        ScriptCase{"ExpectBannerMismatch", PLAY "expect ads banner visible\n", 1,
                   "t.play:4: expected the newest banner visible, got hidden"},
        ScriptCase{"CloseWithNothingShowing", PLAY "ads close\n", 1,
                   "t.play:4: expected a full-screen ad showing to close, got none"},
        ScriptCase{"BadAdsKind", "ads fill popup off\n", 2,
                   "t.play:1: ads fill takes interstitial|rewarded|banner on|off"},
        ScriptCase{"BadAdsCommand", "ads explode\n", 2, "t.play:1: unknown ads command 'explode'"},
        ScriptCase{"BadRewardAmount", "ads close reward coins many\n", 2,
                   "t.play:1: ads close takes nothing or reward TYPE AMOUNT"},
        ScriptCase{"BadExpectAds", "expect ads banner shown\n", 2,
                   "t.play:1: expect ads takes KIND shown N, banner visible|hidden, or KIND unit \"ID\""},
        ScriptCase{"LoadDelaySetting",
                   "ads load-delay 3\n" PLAY
                   "advance 2.5\nexpect ads interstitial shown 0\ncall GameManager.btn_pause\n"
                   "expect ads interstitial shown 0\ncall GameManager.btn_resume\nadvance 3.1\n"
                   "call GameManager.btn_pause\nexpect ads interstitial shown 1\n",
                   0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
