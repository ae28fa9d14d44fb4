/*
 * Calls the main menu's handlers and clicks its buttons, then checks the active panels, the click
 * sound, the locks on the level buttons and the stored values. MainMenuScene loads the game's own
 * scene after storing the highest unlocked level, from which the level selection works out its
 * locks. LockPictures instead writes a scene of three level buttons as JSON over a temporary
 * content folder, which lets a test vary the list of lock pictures. The last tests run many frames
 * and check the motion of the buttons.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "flow/main_menu.h"
#include "flow/preferences.h"
#include "flow/ui_animations.h"
#include "support/test_world.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The game's own main menu scene, with `levelUnlock` stored before it loads.
class MainMenuScene : public ::testing::Test {
  protected:
    // May be called more than once in a test: the scene is then loaded afresh, while the world and
    // its store stay.
    void open(int levelUnlock) {
        world->store().setInt("levelUnlock", levelUnlock);
        ASSERT_TRUE(world->loadSceneNow("MainMenu"));
        world.frames(1);
    }
    engine::SceneObject& at(const std::string& path) { return world.object(path); }
    engine::Button& levelButton(int level) {
        return *at("/Canvas/LevelPanel/Level" + std::to_string(level)).getComponent<engine::Button>();
    }
    // Looked up on every call, so after another open it finds the menu of the scene loaded last.
    MainMenuUI& menu() { return *at("/MainMenuUI").getComponent<MainMenuUI>(); }
    bool clickPlaying() { return menu().srcBtnClick && menu().srcBtnClick->isPlaying(); }

    TestWorld world;
};

TEST(LevelLocks, LevelsAboveTheHighestUnlockedOneAreLockedWhenTheSelectionFirstOpens) {
    // The first locked level is the one after levelUnlock, and 10 means that none of the nine is
    // locked. With 3 stored, levels 4 to 9 are locked; 9 and 12 both leave everything open.
    const struct { int levelUnlock, firstLocked; } cases[] = {{1, 2}, {3, 4}, {8, 9}, {9, 10}, {12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE("levelUnlock " + std::to_string(c.levelUnlock));
        TestWorld world;  // a fresh store and progress for each case
        world->store().setInt("levelUnlock", c.levelUnlock);
        ASSERT_TRUE(world->loadSceneNow("MainMenu"));
        world.frames(1);
        world.object("/MainMenuUI").getComponent<MainMenuUI>()->btn_Play();
        world.frames(1);
        for (int level = 1; level <= 9; ++level) {
            const std::string button = "/Canvas/LevelPanel/Level" + std::to_string(level);
            engine::SceneObject& lock = world.object(button + "/lock");
            const bool locked = level >= c.firstLocked;
            EXPECT_EQ(world.object(button).getComponent<engine::Button>()->interactable, !locked)
                << "level " << level;
            EXPECT_EQ(lock.activeSelf(), locked) << "level " << level;
            // The picture matters only on a locked level, as the mark is inactive on the others.
            if (locked) {
                EXPECT_EQ(lock.getComponent<engine::Image>()->sprite.name, "lock") << "level " << level;
            }
        }
    }
}

TEST_F(MainMenuScene, ALockedButtonTakesNoClickAndStoresNothing) {
    open(2);
    menu().btn_Play();
    world.frames(1);
    EXPECT_FALSE(levelButton(3).click());
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_TRUE(levelButton(2).click());
    EXPECT_EQ(Preferences::Instance().Level(), 2);
    // The choice has to arrive in both places, the running preferences and the store.
    EXPECT_EQ(world->store().getInt("level"), 2);
    EXPECT_TRUE(world->app().busyIndicator());
}

TEST_F(MainMenuScene, ALockedButtonTakesNoClickInTheFrameThePanelOpens) {
    open(1);
    menu().btn_Play();
    // No frame has run since the panel opened, so the button must already refuse the click by
    // itself, before the panel gets its first frame.
    EXPECT_FALSE(levelButton(5).click());
    // Gives a wrongly accepted click a frame to take effect before the level and the scene are
    // checked.
    world.frames(1);
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_EQ(world->sceneName(), "MainMenu");
}

TEST_F(MainMenuScene, FirstFrameCountsTheVisitAndLeavesTheMenuUnpausedAndAudible) {
    // Time and sound are stopped beforehand, so the checks below prove that the menu starts them
    // again and does not just find them running.
    world->time().setScale(0);
    world->audio().setPaused(true);
    EXPECT_FALSE(world->store().hasKey("rateUs"));
    open(1);
    // With nothing stored the first visit leaves 2, as if counting on from 1; the second load
    // further down makes it 3.
    EXPECT_EQ(world->store().getInt("rateUs"), 2);
    for (const char* key :
         {"level", "levelUnlock", "score", "control", "swordSelected", "sword1Unlock", "sword2Unlock"})
        EXPECT_TRUE(world->store().hasKey(key)) << key;
    EXPECT_EQ(world->time().scale(), 1.0f);
    EXPECT_FALSE(world->audio().paused());
    EXPECT_FALSE(at("/Canvas/RateUsPanel").activeSelf());
    ASSERT_TRUE(menu().srcBtnClick);
    EXPECT_EQ(&menu().srcBtnClick->object(), &at("/MainMenuUI"));

    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    world.frames(1);
    EXPECT_EQ(world->store().getInt("rateUs"), 3);
}

TEST_F(MainMenuScene, EveryHandlerSwitchesItsPanelsAndPlaysTheClick) {
    using Handler = void (MainMenuUI::*)();
    // `ratePanel`: the rate-us panel is open (the scene's rate button opens it) before the handler.
    const struct {
        const char* name;
        // Runs first to open the panel that the tested handler closes; null when no handler is
        // needed for that.
        Handler before;
        bool ratePanel;
        Handler handler;
        // The panels expected to be active afterwards. The exit question opens over the menu, so
        // btn_Exit expects both to be active.
        bool mainMenu, levels, help, exit, rate;
    } cases[] = {
        {"btn_Play", nullptr, false, &MainMenuUI::btn_Play, false, true, false, false, false},
        {"btn_help", nullptr, false, &MainMenuUI::btn_help, false, false, true, false, false},
        {"btn_help_Back", &MainMenuUI::btn_help, false, &MainMenuUI::btn_help_Back, true, false, false, false,
         false},
        {"btn_Exit", nullptr, false, &MainMenuUI::btn_Exit, true, false, false, true, false},
        {"btn_Exit_No", &MainMenuUI::btn_Exit, false, &MainMenuUI::btn_Exit_No, true, false, false, false,
         false},
        {"btn_rate_Later", nullptr, true, &MainMenuUI::btn_rate_Later, true, false, false, false, false},
        {"btn_rate_Now", nullptr, true, &MainMenuUI::btn_rate_Now, true, false, false, false, false},
        {"btn_More_Fun", nullptr, false, &MainMenuUI::btn_More_Fun, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(1);
        if (c.before) (menu().*c.before)();
        if (c.ratePanel) at("/Canvas/MainMenu/RateButton").getComponent<PanelSwitch>()->Switch();
        // The handler run beforehand plays the click too. Stopping it here means that a playing
        // sound can only come from the handler under test.
        menu().srcBtnClick->stop();
        (menu().*c.handler)();
        EXPECT_TRUE(clickPlaying());
        EXPECT_EQ(at("/Canvas/MainMenu").activeSelf(), c.mainMenu);
        EXPECT_EQ(at("/Canvas/LevelPanel").activeSelf(), c.levels);
        EXPECT_EQ(at("/Canvas/HelpScreen").activeSelf(), c.help);
        EXPECT_EQ(at("/Canvas/ExitPanel").activeSelf(), c.exit);
        EXPECT_EQ(at("/Canvas/RateUsPanel").activeSelf(), c.rate);
    }
}

TEST_F(MainMenuScene, ExitYesQuitsAfterStartingTheClick) {
    open(1);
    menu().btn_Exit();
    EXPECT_FALSE(world->app().quitRequested());
    menu().srcBtnClick->stop();
    menu().btn_Exit_Yes();
    // No frame runs after the handler, so the sound and the request to quit both come from this
    // one call.
    EXPECT_TRUE(clickPlaying());
    EXPECT_TRUE(world->app().quitRequested());
}

TEST_F(MainMenuScene, BackFromTheLevelSelectionShowsTheMenuWithTheClick) {
    open(1);
    menu().btn_Play();
    world.frames(1);
    menu().srcBtnClick->stop();
    // The handler belongs to the level selection, yet the click is expected from the menu's own
    // audio source.
    at("/Canvas/LevelPanel").getComponent<LevelSelection>()->btn_back();
    EXPECT_TRUE(clickPlaying());
    EXPECT_TRUE(at("/Canvas/MainMenu").activeSelf());
    EXPECT_FALSE(at("/Canvas/LevelPanel").activeSelf());
}

// A small level selection over a content folder of its own, for the per-level lock pictures.
class LockPictures : public ::testing::Test {
  protected:
    static std::filesystem::path makeContent(const TempDir& dir) {
        std::filesystem::create_directories(dir.path() / "sprites");
        // Creates empty files. The tests here compare sprite names only, so no picture data is
        // needed.
        for (const char* name : {"lock", "lock1", "lock2", "lock3"})
            std::ofstream(dir.path() / "sprites" / (std::string(name) + ".png"));
        return dir.path();
    }
    // `lockSprites` goes into the JSON list as it stands, so the caller supplies the quotes and
    // commas. The flag sets whether level 3's lock mark starts active in the scene; the other two
    // always do.
    static std::string scene(const std::string& lockSprites, bool lockOfLevel3Active = true) {
        std::string buttons, paths;
        for (int i = 1; i <= 3; ++i) {
            const bool active = i != 3 || lockOfLevel3Active;
            // Each entry but the first brings its own leading comma, here and in the paths, so the
            // lists need no trimming at the end.
            buttons +=
                std::string(i > 1 ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                R"(", "components": [{"type": "LayoutRect"}, {"type": "Button"}], "children": [{"name": "lock", "active": )" +
                (active ? "true" : "false") + R"(, "components": [{"type": "Image"}]}]})";
            paths += std::string(i > 1 ? "," : "") + "\"Panel/L" + std::to_string(i) + "\"";
        }
        return R"({"objects": [{"name": "Panel", "components": [{"type": "LevelSelection", "levelSelection": "Panel",
            "levels": [)" +
               paths + R"(], "lockSprite": "sprite:lock", "multipleLocks": true,
            "multipleLockSprite": [)" +
               lockSprites + R"(]}], "children": [)" + buttons + "]}]}";
    }
    std::string lockOf(int level) {
        return world.object("/Panel/L" + std::to_string(level) + "/lock")
            .getComponent<engine::Image>()
            ->sprite.name;
    }

    // Has to stay declared before `world`: members are built in this order, and the world's
    // initializer fills and uses this folder. It is also destroyed after the world.
    TempDir content;
    TestWorld world{app::gameRegistry(), makeContent(content)};
};

TEST_F(LockPictures, EachLockedLevelShowsItsOwnPicture) {
    ASSERT_TRUE(world.loadScene(scene(R"("sprite:lock1", "sprite:lock2", "sprite:lock3")")));
    world.frames(1);
    // No unlocked level is stored, so levels 2 and 3 are locked. The pictures go by level, the
    // second entry to level 2.
    EXPECT_EQ(lockOf(2), "lock2");
    EXPECT_EQ(lockOf(3), "lock3");
    EXPECT_FALSE(world.object("/Panel/L1/lock").activeSelf());
}

TEST_F(LockPictures, ALevelWithoutAPictureOfItsOwnStaysLockedUnderTheCommonOne) {
    ASSERT_TRUE(world.loadScene(scene(R"("sprite:lock1", "sprite:lock2")")));
    world.frames(1);
    EXPECT_EQ(lockOf(2), "lock2");
    // The list has two entries, so level 3 falls back to `lockSprite`.
    EXPECT_EQ(lockOf(3), "lock");
    EXPECT_FALSE(world.object("/Panel/L3").getComponent<engine::Button>()->interactable);
    EXPECT_TRUE(world.logged("LevelSelection: level 3 has no lock sprite of its own"));
}

TEST_F(LockPictures, ALockedLevelKeepsTheSceneStateOfItsLockMark) {
    ASSERT_TRUE(world.loadScene(scene(R"("sprite:lock1", "sprite:lock2", "sprite:lock3")", false)));
    world.frames(1);
    // The selection sets the picture and disables the button but does not switch on a mark that
    // the scene keeps hidden.
    EXPECT_FALSE(world.object("/Panel/L3/lock").activeSelf());
    EXPECT_EQ(lockOf(3), "lock3");
    EXPECT_FALSE(world.object("/Panel/L3").getComponent<engine::Button>()->interactable);
}

}  // namespace

namespace {

// An unnamed namespace opened again in the same file is the same one, so the fixture above is
// usable here.
TEST_F(MainMenuScene, TheLevelToPlayNextRocksWhileTheOthersStandStill) {
    open(3);
    menu().btn_Play();
    // The frame count matters: the rotation is expected above zero at this moment, not merely
    // different from it.
    world.frames(20);
    for (int level = 1; level <= 9; ++level) {
        const engine::SceneObject& button = at("/Canvas/LevelPanel/Level" + std::to_string(level));
        EXPECT_EQ(button.getComponent<LevelButtonRotate>()->enabled(), level == 3) << "level " << level;
        if (level == 3)
            EXPECT_GT(button.getComponent<engine::LayoutRect>()->rotation, 0.0f);
        else
            EXPECT_EQ(button.getComponent<engine::LayoutRect>()->rotation, 0.0f) << "level " << level;
    }
}

TEST_F(MainMenuScene, MenuButtonsSlideAndBackButtonsDropOntoTheirPlaces) {
    open(1);
    const engine::LayoutRect& play = *at("/Canvas/MainMenu/PlayButton").getComponent<engine::LayoutRect>();
    EXPECT_NE(play.anchoredPosition.x, 0.0f);
    world.frames(90);
    // Compared exactly, so the slide has to end on its place and not just close to it.
    EXPECT_EQ(play.anchoredPosition.x, 0.0f);
    menu().btn_Play();
    const engine::LayoutRect& back = *at("/Canvas/LevelPanel/BackButton").getComponent<engine::LayoutRect>();
    const float target = at("/Canvas/LevelPanel/BackButton").getComponent<BackButtonAnimation>()->yAxis;
    // Read before another frame runs: the button starts above its place, so the movement is a
    // drop.
    EXPECT_GT(back.anchoredPosition.y, target);
    world.frames(90);
    EXPECT_EQ(back.anchoredPosition.y, target);
    EXPECT_EQ(at("/Canvas/LevelPanel/Level9").getComponent<engine::LayoutRect>()->anchoredPosition.x,
              at("/Canvas/LevelPanel/Level9").getComponent<LevelButtonsAnimation>()->xAxis);
}

}  // namespace
