/*
 * Checks the small behaviours that carry the game from scene to scene: objects kept across loads,
 * the time-scale keys, the consent screen and the two ways into gameplay. Each test loads a scene,
 * either a few lines of JSON or one from the content, acts on it, and runs a frame before looking
 * at the result, because scene changes and key reads happen in the frame. The consent tests also
 * look at the saved file, to tell an answer held in memory from one already written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "flow/main_menu.h"
#include "flow/scene_flow.h"
#include "platform/input.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Reads the raw text without opening a store on it. A file that does not exist gives an empty
// string, in which nothing is found.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KeptObjects : public ::testing::Test {
  protected:
    TestWorld world;
};

TEST_F(KeptObjects, OnlyTheFirstCarrierSurvivesInTheSameSceneAndInLaterOnes) {
    const std::string scene = R"({"objects": [{"name": "A", "components": [{"type": "DontDestroyOnLoad"}]},
                                              {"name": "B", "components": [{"type": "DontDestroyOnLoad"}]}]})";
    ASSERT_TRUE(world.loadScene(scene, "one.json"));
    world.frames(1);
    EXPECT_TRUE(world.logged("Dont destroy : A"));
    EXPECT_TRUE(world.logged("Dont destroy : B"));
    // Loads a second A and B beside the A kept from the first scene. Of the four carriers made in
    // all, the first A is the one that must be left.
    ASSERT_TRUE(world.loadScene(scene, "two.json"));
    world.frames(1);
    int alive = 0;
    world->visitObjects([&](engine::SceneObject& o) {
        if (o.getComponent<DontDestroyOnLoad>()) {
            ++alive;
            EXPECT_EQ(o.name(), "A");
        }
        return true;
    });
    EXPECT_EQ(alive, 1);
    ASSERT_EQ(world->persistentRoots().size(), 1u);
    EXPECT_EQ(world->persistentRoots()[0]->name(), "A");
    // Two lines for "A": the one from the second scene logs as well, although it does not survive.
    const auto& lines = world.log().lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "Dont destroy : A"; }),
        2);
}

TEST(TimeKeys, TheFirstKeyDownInDeclarationOrderSetsTheTimeScale) {
    // Two rows list their keys against the declared order to show that the order of pressing does
    // not matter: with 9 and 7 down, 7 wins and the scale is 0; with 0 and 8 down, 8 wins and it
    // is 0.05.
    const struct {
        std::vector<int> keys;
        float scale;
    } cases[] = {
        {{'7'}, 0.0f},      {{'8'}, 0.05f},      {{'9'}, 0.3f}, {{'0'}, 1.0f},
        {{'9', '7'}, 0.0f}, {{'0', '8'}, 0.05f}, {{'5'}, 0.5f},  // not one of the four: the scale stays
    };
    for (const auto& c : cases) {
        TestWorld world;
        world->app().setDevelopment(true);
        ASSERT_TRUE(world.loadScene(
            R"({"objects": [{"name": "Keys", "components": [{"type": "KeyPressPaused"}]}]})"));
        world.frames(1);
        // None of the four keys sets 0.5, so the row with key 5 can tell an untouched scale from a
        // written one.
        world->time().setScale(0.5f);
        for (int k : c.keys) input::inputOf(world.world())->setKey(k, true);
        world.frames(1);
        EXPECT_FLOAT_EQ(world->time().scale(), c.scale) << "first key " << static_cast<char>(c.keys[0]);
    }
}

TEST(TimeKeys, TheSceneMayChooseOtherKeys) {
    TestWorld world;
    world->app().setDevelopment(true);
    // 112 is the code of 'p', which takes the place of '8' for the 0.05 scale. Pressing 8
    // therefore leaves the scale at 1.
    ASSERT_TRUE(world.loadScene(
        R"({"objects": [{"name": "Keys", "components": [{"type": "KeyPressPaused", "motionSlow1": 112}]}]})"));
    world.frames(1);
    input::inputOf(world.world())->setKey('8', true);
    world.frames(1);
    EXPECT_FLOAT_EQ(world->time().scale(), 1.0f);
    input::inputOf(world.world())->setKey('p', true);
    world.frames(1);
    EXPECT_FLOAT_EQ(world->time().scale(), 0.05f);
}

TEST(TimeKeys, OutsideADevelopmentRunNoKeyIsRead) {
    TestWorld world;
    ASSERT_TRUE(
        world.loadScene(R"({"objects": [{"name": "Keys", "components": [{"type": "KeyPressPaused"}]}]})"));
    world.frames(1);
    world->time().setScale(0);
    // In a development run this key would set the scale to 1; here it has to stay at the 0 set
    // above.
    input::inputOf(world.world())->setKey('0', true);
    world.frames(1);
    EXPECT_FLOAT_EQ(world->time().scale(), 0.0f);
}

TEST(Consent, AcceptingStoresTheAnswerWithTheNextSaveOfTheProgress) {
    TestWorld world;
    ASSERT_TRUE(world->loadSceneNow("Consent"));
    world.frames(1);
    // Called directly in place of a click. The answer is in the store and the screen is hidden at
    // once, while the change to Splash takes the next frame.
    world.object("/Canvas/ConsentScreen").getComponent<PrivacyPolicyController>()->OnClickContinueButton();
    EXPECT_EQ(world->store().getInt("PolicyAgreed"), 1);
    EXPECT_FALSE(world.object("/Canvas/ConsentScreen").activeSelf());
    world.frames(1);
    EXPECT_EQ(world->sceneName(), "Splash");
    // The answer is still in memory only at this point. Loading the main menu and running a frame
    // saves the progress, and the answer goes to the file with it.
    EXPECT_EQ(fileText(world.temp() / "prefs.json").find("PolicyAgreed"), std::string::npos);
    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    world.frames(1);
    EXPECT_NE(fileText(world.temp() / "prefs.json").find("\"PolicyAgreed\": 1"), std::string::npos)
        << fileText(world.temp() / "prefs.json");
}

TEST(Consent, OnlyAStoredOneSkipsTheScreen) {
    const struct {
        // The 2 shows that the check is for exactly 1 and not for any value other than zero.
        int stored;
        bool skipped;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        TestWorld world;
        world->store().setInt("PolicyAgreed", c.stored);
        ASSERT_TRUE(world->loadSceneNow("Consent"));
        world.frames(1);
        EXPECT_EQ(world->sceneName(), c.skipped ? "Splash" : "Consent") << "stored " << c.stored;
    }
}

TEST(Loading, TheImmediateLoaderUnpausesShowsTheIndicatorAndLoadsTheGameplayScene) {
    TestWorld world;
    ASSERT_TRUE(world.loadScene(R"({"objects": [{"name": "L", "components": [{"type": "LoadingScene"}]}]})"));
    // Paused on purpose: the loader has to work at scale 0 and set it back to 1.
    world->time().setScale(0);
    world.frames(1);
    EXPECT_EQ(world->time().scale(), 1.0f);
    EXPECT_EQ(world->sceneName(), "GamePlay");
    EXPECT_FALSE(world->app().busyIndicator());  // it ends once the gameplay scene has loaded
}

TEST(Loading, ChoosingALevelShowsTheIndicatorUntilTheLoadingSceneIsUp) {
    TestWorld world;
    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    world.frames(1);
    // The panel is made active and given a frame before its component is used.
    world.object("/Canvas/LevelPanel").setActive(true);
    world.frames(1);
    world.object("/Canvas/LevelPanel").getComponent<LevelSelection>()->btnSelectLevel(1);
    // Checked before any frame runs, so the indicator has to come on within the call itself.
    EXPECT_TRUE(world->app().busyIndicator());
    world.frames(1);
    EXPECT_EQ(world->sceneName(), "LoadingScene");
    EXPECT_FALSE(world->app().busyIndicator());
}

}  // namespace
