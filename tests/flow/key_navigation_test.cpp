/*
 * Drives the game's scenes with simulated key and gamepad input and checks which panel is active,
 * which button has the focus and whether time runs. The Keys fixture loads a scene, with
 * interstitials off unless a test asks for them, and turns a press into a frame with the key down
 * and a frame with it up. OneDeviceOnly builds on it and gives each action, such as confirm or
 * back, the input of the device under test, so one test body goes from the consent screen to play
 * by keyboard and again by pad. Tests that need a certain level store it before they open the
 * scene.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "flow/main_menu.h"
#include "platform/ads.h"
#include "platform/input.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with a world of its own. A
// test may call open again, which loads the scene anew in that same world.
class Keys : public ::testing::Test {
  protected:
    // The menus and the pause panel show interstitials, which would take the keys; the ads have tests
    // of their own below.
    void open(const char* scene, bool interstitials = false) {
        // Set before the scene loads, so that a request made while it starts already meets the
        // chosen setting.
        ads::AdNetwork::of(world.world()).setFill(ads::AdKind::Interstitial, interstitials);
        world->store().setInt("levelUnlock", 3);
        // A failed assertion here leaves only this helper; the test body that called it still goes
        // on.
        ASSERT_TRUE(world->loadSceneNow(scene));
        world.frames(1);
        world.advance(2.0);  // menu buttons slide in; the level's intro settles
    }
    // A key goes down in one frame and up in the next, as a quick press does.
    void press(int code) {
        // Each state is set before a frame runs. With both set before a single frame, there would
        // be no frame in which the key is down.
        input::inputOf(world.world())->setKey(code, true);
        world.frames(1);
        input::inputOf(world.world())->setKey(code, false);
        world.frames(1);
    }
    void padPress(input::PadButton b) {
        input::inputOf(world.world())->setPadButton(b, true);
        world.frames(1);
        input::inputOf(world.world())->setPadButton(b, false);
        world.frames(1);
    }
    bool active(const std::string& path) { return world.object(path).activeInHierarchy(); }
    // The path must name an object that carries a Button, since the component is dereferenced at
    // once.
    engine::Button& button(const std::string& path) {
        return *world.object(path).getComponent<engine::Button>();
    }

    TestWorld world;
};

TEST_F(Keys, EscapeGoesBackInTheMenusAndAsksBeforeLeavingTheGame) {
    open("MainMenu");
    // The handler opens the panel directly, so that only the way back depends on the key.
    world.object("/MainMenuUI").getComponent<MainMenuUI>()->btn_help();
    world.frames(1);
    press(input::kKeyEscape);
    EXPECT_FALSE(active("/Canvas/HelpScreen"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));

    world.object("/MainMenuUI").getComponent<MainMenuUI>()->btn_Play();
    world.frames(1);
    press(input::kKeyEscape);
    EXPECT_FALSE(active("/Canvas/LevelPanel"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));

    press(input::kKeyEscape);  // from the menu itself: the exit question
    EXPECT_TRUE(active("/Canvas/ExitPanel"));
    EXPECT_FALSE(world->app().quitRequested());
    press(input::kKeyEscape);  // and back from it: "No"
    EXPECT_FALSE(active("/Canvas/ExitPanel"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));
    EXPECT_FALSE(world->app().quitRequested());
}

TEST_F(Keys, EscapeLeavesTheExtrasAndTheRateUsPanel) {
    open("MainMenu");
    world.object("/Canvas/MainMenu/ExtrasButton").getComponent<engine::Button>()->click();
    world.frames(1);
    ASSERT_TRUE(active("/Canvas/ExtrasPanel"));
    press(input::kKeyEscape);
    EXPECT_FALSE(active("/Canvas/ExtrasPanel"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));
    // Escape goes back one step per press: the press that closed the extras must not also reach
    // the menu and raise its exit question.
    EXPECT_FALSE(active("/Canvas/ExitPanel"));

    world.object("/Canvas/MainMenu/RateButton").getComponent<engine::Button>()->click();
    world.frames(1);
    ASSERT_TRUE(active("/Canvas/RateUsPanel"));
    press(input::kKeyEscape);
    EXPECT_FALSE(active("/Canvas/RateUsPanel"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));
}

TEST_F(Keys, TheConsentScreenTakesTheArrowsAndEnter) {
    open("Consent");
    press(input::kKeyDownArrow);
    // The test does not fix which button gets the focus first, only that exactly one of the three
    // has it.
    int focused = 0;
    for (const char* b : {"PrivacyButton", "ContinueButton", "QuitButton"})
        focused += button(std::string("/Canvas/ConsentScreen/") + b).focused ? 1 : 0;
    EXPECT_EQ(focused, 1);
    world->app().setSetting("open-links", "fail");
    // Three more presses are enough to go once round the three buttons. If the focus is already on
    // the privacy button, none is sent.
    for (int i = 0; i < 3 && !button("/Canvas/ConsentScreen/PrivacyButton").focused; ++i)
        press(input::kKeyDownArrow);
    ASSERT_TRUE(button("/Canvas/ConsentScreen/PrivacyButton").focused);
    press(input::kKeyReturn);
    // One press of Enter must open exactly one address, and the consent screen has to stay,
    // because the question is still unanswered.
    EXPECT_EQ(world->app().openedURLs().size(), 1u);
    EXPECT_TRUE(active("/Canvas/ConsentScreen"));
}

TEST_F(Keys, TheFirstKeyShowsTheFocusTheArrowsMoveItAndEnterOrSpacePressIt) {
    open("MainMenu");
    press(input::kKeyReturn);
    EXPECT_TRUE(button("/Canvas/MainMenu/PlayButton").focused);
    EXPECT_TRUE(active("/Canvas/MainMenu"));  // shown, not pressed
    press(input::kKeyDownArrow);
    EXPECT_FALSE(button("/Canvas/MainMenu/PlayButton").focused);
    EXPECT_TRUE(button("/Canvas/MainMenu/HelpButton").focused);
    press(input::kKeyUpArrow);
    EXPECT_TRUE(button("/Canvas/MainMenu/PlayButton").focused);
    press(input::kKeyUpArrow);  // round to the last
    EXPECT_TRUE(button("/Canvas/MainMenu/ExtrasButton").focused);
    // Down from the last button goes round to Play again, so the Space that follows opens the
    // level panel.
    press(input::kKeyDownArrow);
    press(input::kKeySpace);
    EXPECT_TRUE(active("/Canvas/LevelPanel"));
    EXPECT_FALSE(active("/Canvas/MainMenu"));
}

TEST_F(Keys, TheGamepadStickMovesTheFocusOncePerPush) {
    open("MainMenu");
    press(input::kKeyReturn);
    input::InputModule& in = *input::inputOf(world.world());
    in.setPadAxis(input::PadAxis::LeftY, -1.0f);  // down, held for several frames
    world.frames(10);
    EXPECT_TRUE(button("/Canvas/MainMenu/HelpButton").focused);
    // Ten frames of holding moved the focus one step, from Play to Help. The stick has to come
    // back to the centre before another push counts; that second push then goes from Help to Rate.
    in.setPadAxis(input::PadAxis::LeftY, 0.0f);
    world.frames(2);
    in.setPadAxis(input::PadAxis::LeftY, -1.0f);
    world.frames(3);
    EXPECT_TRUE(button("/Canvas/MainMenu/RateButton").focused);
}

TEST_F(Keys, EscapeOrPPausesAndResumesInPlayAndEscapeClosesTheBriefing) {
    world->store().setInt("level", 1);
    open("GamePlay");
    EXPECT_TRUE(active("/Canvas/pnMission"));
    press(input::kKeyEscape);
    EXPECT_FALSE(active("/Canvas/pnMission"));
    EXPECT_EQ(world->time().scale(), 1.0f);
    // Both values need one type for the braced list, hence the cast. Each pass begins and ends in
    // running play, because the second press of the same key undoes the first.
    for (const int key : {input::keyOf('p'), static_cast<int>(input::kKeyEscape)}) {
        SCOPED_TRACE(key);
        press(key);
        EXPECT_TRUE(active("/Canvas/pnPause"));
        EXPECT_EQ(world->time().scale(), 0.0f);
        press(key);
        EXPECT_FALSE(active("/Canvas/pnPause"));
        EXPECT_EQ(world->time().scale(), 1.0f);
    }
}

TEST_F(Keys, SpaceAndTheArrowsDriveInPlayInsteadOfPressingButtons) {
    world->store().setInt("level", 1);
    open("GamePlay");
    press(input::kKeyEscape);  // the briefing
    press(input::kKeySpace);
    press(input::kKeyDownArrow);
    // Had the arrow put the focus on the pause button, this second Space would press it and stop
    // the game.
    press(input::kKeySpace);
    EXPECT_FALSE(active("/Canvas/pnPause"));
    EXPECT_FALSE(button("/Canvas/pnGamePlay/PauseButton").focused);
    EXPECT_EQ(world->time().scale(), 1.0f);
}

TEST_F(Keys, EnterSpaceOrThePadsAOrStartPressTheBriefingsOkAtOnce) {
    world->store().setInt("level", 3);
    for (const int key : {static_cast<int>(input::kKeyReturn), static_cast<int>(input::kKeySpace)}) {
        SCOPED_TRACE(key);
        // The scene is loaded again for each key, since the press before has closed the briefing.
        open("GamePlay");
        ASSERT_TRUE(active("/Canvas/pnMission"));
        press(key);
        EXPECT_FALSE(active("/Canvas/pnMission"));
        EXPECT_EQ(world->time().scale(), 1.0f);
    }
    for (const input::PadButton b : {input::PadButton::South, input::PadButton::Start}) {
        SCOPED_TRACE(static_cast<int>(b));
        open("GamePlay");
        padPress(b);
        EXPECT_FALSE(active("/Canvas/pnMission"));
        // Start is also the pause button during play, so the press that closes the briefing must
        // not pause as well.
        EXPECT_FALSE(active("/Canvas/pnPause"));
        EXPECT_EQ(world->time().scale(), 1.0f);
    }
}

TEST_F(Keys, InPlayEnterOrThePadsStartPressStartMissionAndTabOrTheDPadMoveTheFocus) {
    world->store().setInt("level", 3);
    open("GamePlay");
    press(input::kKeyReturn);  // the briefing's OK
    press(input::kKeySpace);   // the handbrake: Start Mission stays
    EXPECT_FALSE(world.object("/GameManager").getComponent<GameManager>()->timer);
    // The first Start after the briefing begins the mission, which sets the timer going, instead
    // of pausing.
    padPress(input::PadButton::Start);
    EXPECT_TRUE(world.object("/GameManager").getComponent<GameManager>()->timer);
    EXPECT_FALSE(active("/Canvas/pnPause"));

    // Tab shows the focus on the HUD and moves it; the arrows drive and leave it; Enter presses it.
    press(input::kKeyTab);
    EXPECT_TRUE(button("/Canvas/pnGamePlay/BriefingButton").focused);
    press(input::kKeyTab);
    EXPECT_TRUE(button("/Canvas/pnGamePlay/PauseButton").focused);
    // The arrow neither moves the focus nor hides it here, so the Enter that follows still presses
    // the pause button.
    press(input::kKeyDownArrow);
    EXPECT_TRUE(button("/Canvas/pnGamePlay/PauseButton").focused);
    press(input::kKeyReturn);
    EXPECT_TRUE(active("/Canvas/pnPause"));
    EXPECT_FALSE(button("/Canvas/pnGamePlay/PauseButton").focused);
    press(input::kKeyEscape);
    ASSERT_FALSE(active("/Canvas/pnPause"));

    // The pad's A is the handbrake until the D-pad shows the focus; then it presses it, once.
    padPress(input::PadButton::South);
    EXPECT_FALSE(active("/Canvas/pnPause"));
    // Two presses, as with Tab above: one to show the focus and one to move it on to the pause
    // button.
    padPress(input::PadButton::DPadDown);
    padPress(input::PadButton::DPadDown);
    EXPECT_TRUE(button("/Canvas/pnGamePlay/PauseButton").focused);
    padPress(input::PadButton::South);
    EXPECT_TRUE(active("/Canvas/pnPause"));
}

TEST_F(Keys, TheDPadMovesTheFocusLikeTheStickAndBGoesBack) {
    open("MainMenu");
    padPress(input::PadButton::DPadDown);
    EXPECT_TRUE(button("/Canvas/MainMenu/PlayButton").focused);
    padPress(input::PadButton::DPadDown);
    EXPECT_TRUE(button("/Canvas/MainMenu/HelpButton").focused);
    padPress(input::PadButton::DPadUp);
    EXPECT_TRUE(button("/Canvas/MainMenu/PlayButton").focused);
    padPress(input::PadButton::South);
    EXPECT_TRUE(active("/Canvas/LevelPanel"));
    padPress(input::PadButton::East);
    EXPECT_FALSE(active("/Canvas/LevelPanel"));
    EXPECT_TRUE(active("/Canvas/MainMenu"));
}

TEST_F(Keys, AFullScreenAdTakesTheKeysAndEscapeOrThePadsBCloseIt) {
    world->store().setInt("level", 3);
    open("GamePlay", true);
    press(input::kKeyEscape);  // the briefing
    ads::AdNetwork& network = ads::AdNetwork::of(world.world());
    // The first pass closes the ad with Escape and the second with the pad's B. The pause itself
    // comes from the P key in both.
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad);
        press(input::keyOf('p'));  // pauses and shows the interstitial loaded at the start
        ASSERT_TRUE(network.showing());
        // Under the ad the keys do nothing: no resume, no focus.
        press(input::keyOf('p'));
        press(input::kKeyDownArrow);
        EXPECT_TRUE(active("/Canvas/pnPause"));
        EXPECT_FALSE(button("/Canvas/pnPause/ResumeButton").focused);
        if (pad)
            padPress(input::PadButton::East);
        else
            press(input::kKeyEscape);
        EXPECT_FALSE(network.showing());
        EXPECT_TRUE(active("/Canvas/pnPause"));  // the key that closed the ad did not resume
        // With the ad gone the same key resumes play, which the next pass needs before P can pause
        // again.
        press(input::kKeyEscape);
        EXPECT_FALSE(active("/Canvas/pnPause"));
        world.advance(1.5);  // the next interstitial loads
    }
}

// A player with only a keyboard, or only a pad, gets from the first start to walking in level 1: the
// consent screen, the menu and its interstitial, the level panel, the level's interstitial, the
// briefing, Start Mission, and the pause panel.
struct OneDevice {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    bool pad;
};

// Keys is already a test fixture, so the parameter comes in through WithParamInterface and not
// through TestWithParam, which would bring a second Test base.
class OneDeviceOnly : public Keys, public ::testing::WithParamInterface<OneDevice> {
  protected:
    bool pad() const { return GetParam().pad; }
    void next() { pad() ? padPress(input::PadButton::DPadDown) : press(input::kKeyDownArrow); }
    void confirm() { pad() ? padPress(input::PadButton::South) : press(input::kKeyReturn); }
    void back() { pad() ? padPress(input::PadButton::East) : press(input::kKeyEscape); }
    void start() { pad() ? padPress(input::PadButton::Start) : press(input::kKeyReturn); }
    // On the pad this is the same button as in start, so it pauses only after Start Mission has
    // been pressed. The keyboard has two keys, Enter to start and Escape to pause.
    void pause() { pad() ? padPress(input::PadButton::Start) : press(input::kKeyEscape); }
    // Level 1 starts on foot: W, or the left stick pushed forward.
    void walk(bool on) {
        // This sets a held state and runs no frame. The caller advances the world between
        // walk(true) and walk(false).
        input::InputModule& in = *input::inputOf(world.world());
        if (pad())
            in.setPadAxis(input::PadAxis::LeftY, on ? 1.0f : 0.0f);
        else
            in.setKey(input::keyOf('w'), on);
    }
    // Moves the focus down until it is on `path`; false when it never gets there.
    bool focusOn(const std::string& path) {
        // The limit of 16 presses turns a button that the focus cannot reach into a failed test
        // instead of an endless loop. No press is sent when the focus is already there.
        for (int i = 0; i < 16 && !button(path).focused; ++i) next();
        return button(path).focused;
    }
    // The full-screen ad now showing closes with the back key once its close button shows.
    bool closeTheAd() {
        ads::AdNetwork& network = ads::AdNetwork::of(world.world());
        // No ad on the screen counts as a failure, so a test also notices an interstitial that
        // never came.
        if (!network.showing()) return false;
        // Tries up to 20 times, half a second apart, which allows about ten seconds for the close
        // button. The press that closes the ad is the last one sent, so no further back press
        // reaches the panel beneath.
        for (int i = 0; i < 20 && network.showing(); ++i) {
            back();
            if (network.showing()) world.advance(0.5);
        }
        return !network.showing();
    }
    bool reach(const char* scene, double seconds) {
        // Advances in quarter seconds and stops as soon as the scene is there: a limit of 10
        // allows at most 40 steps.
        for (double t = 0; t < seconds && world->sceneName() != scene; t += 0.25) world.advance(0.25);
        return world->sceneName() == scene;
    }
};

TEST_P(OneDeviceOnly, ReachesPlayThroughTheBriefingAndTheAds) {
    // Loaded directly and not through open, which would switch the interstitials off and store
    // unlocked levels; a first start has neither.
    ASSERT_TRUE(world->loadSceneNow("Consent"));
    world.advance(1.0);
    ASSERT_TRUE(focusOn("/Canvas/ConsentScreen/ContinueButton"));
    confirm();
    ASSERT_TRUE(reach("MainMenu", 10)) << world->sceneName();
    world.advance(2.0);  // the menu's buttons slide in
    ASSERT_TRUE(focusOn("/Canvas/MainMenu/PlayButton"));
    confirm();
    ASSERT_TRUE(active("/Canvas/LevelPanel"));
    ASSERT_TRUE(closeTheAd()) << "the menu's interstitial";
    world.advance(1.0);
    ASSERT_TRUE(focusOn("/Canvas/LevelPanel/Level1"));
    confirm();
    ASSERT_TRUE(reach("GamePlay", 20)) << world->sceneName();
    ASSERT_TRUE(closeTheAd()) << "the level's interstitial";
    // One interstitial over the level panel and one over the level, and no more on the way.
    EXPECT_EQ(ads::AdNetwork::of(world.world()).shownCount(ads::AdKind::Interstitial), 2);
    ASSERT_TRUE(active("/Canvas/pnMission")) << "the key that closed the ad left the briefing";
    confirm();  // the briefing's OK
    EXPECT_FALSE(active("/Canvas/pnMission"));
    EXPECT_EQ(world->time().scale(), 1.0f);

    auto& manager = *world.object("/GameManager").getComponent<GameManager>();
    EXPECT_FALSE(manager.timer);
    start();  // Start Mission
    EXPECT_TRUE(manager.timer);
    pause();
    EXPECT_TRUE(active("/Canvas/pnPause"));
    EXPECT_EQ(world->time().scale(), 0.0f);
    pause();
    ASSERT_FALSE(active("/Canvas/pnPause"));
    EXPECT_EQ(world->time().scale(), 1.0f);

    engine::SceneObject* player = world->findWithTag("Player");
    ASSERT_TRUE(player);
    // A copy, not a reference, so it keeps the starting place while the player moves.
    const engine::Vec3 from = player->transform().position();
    walk(true);
    world.advance(1.5);
    walk(false);
    EXPECT_GT(glm::distance(from, player->transform().position()), 1.0f);
}

// The last argument names the two runs Keyboard and Pad instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Table, OneDeviceOnly,
                         ::testing::Values(OneDevice{"Keyboard", false}, OneDevice{"Pad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
