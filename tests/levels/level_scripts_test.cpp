/*
 * Tests a ship level's script from its first frame to repeated clicks on the mission button. The
 * script hides the control sets and adds its own listener to the button; the first click shows the
 * ship, starts the game manager's countdown and removes that listener. A recorder bound to the
 * button in the scene counts clicks independently.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "levels/scripts/level_script.h"
#include "platform/describe.h"
#include "support/test_types.h"
#include "support/test_world.h"

using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// A ship level's script with its mission button; the button's scene binding pings a recorder.
constexpr const char* kShipLevel = R"({"objects":[
    {"name":"GameManager","components":[{"type":"GameManager"}]},
    {"name":"Listener","components":[{"type":"Recorder"}]},
    {"name":"Level","components":[{"type":"Level_5.Level5","CarControlls":"Level/Car",
        "HeliControlls":"Level/Heli","ShipControlls":"Level/Ship","missionbtn":"Canvas/Mission"}],
     "children":[{"name":"Car"},{"name":"Heli"},{"name":"Ship","active":false}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Mission","components":[{"type":"LayoutRect"},
            {"type":"Button","onClick":[{"target":"Listener","handler":"ping"}]}]}]}]})";

class LevelScriptTest : public ::testing::Test {
  protected:
    // The scene contains the Recorder test type, so the world is given the test registry.
    LevelScriptTest() : w(testing_support::testRegistry()) { EXPECT_TRUE(w.loadScene(kShipLevel)); }
    engine::Button& mission() { return *w.object("/Canvas/Mission").getComponent<engine::Button>(); }
    GameManager& manager() { return *w.object("/GameManager").getComponent<GameManager>(); }
    int pings() { return w.object("/Listener").getComponent<Recorder>()->pingsSoFar(); }
    TestWorld w;
};

TEST_F(LevelScriptTest, FirstFrameSwitchesTheControlSetsAndListensToTheMissionButton) {
    w.frames(1);
    EXPECT_FALSE(w.object("/Level/Car").activeSelf());
    EXPECT_FALSE(w.object("/Level/Heli").activeSelf());
    EXPECT_FALSE(w.object("/Level/Ship").activeSelf());
    // Only the script's listener is counted here; the scene's onClick binding to the recorder is
    // not.
    EXPECT_EQ(mission().listenerCount(), 1u);
    EXPECT_FALSE(manager().timer);
}

TEST_F(LevelScriptTest, OnlyTheFirstClickStartsTheMissionWhileSceneBindingsRunEveryTime) {
    w.frames(1);
    ASSERT_TRUE(mission().click());
    EXPECT_TRUE(w.object("/Level/Ship").activeSelf());
    EXPECT_TRUE(manager().timer);
    EXPECT_FLOAT_EQ(manager().m_leftTime, 120);
    EXPECT_EQ(mission().listenerCount(), 0u);
    EXPECT_EQ(pings(), 1);

    w.advance(1);
    // Switched off by hand so that a second run of the mission step would show by turning it back
    // on.
    w.object("/Level/Ship").setActive(false);
    ASSERT_TRUE(mission().click());
    EXPECT_FALSE(w.object("/Level/Ship").activeSelf());  // the level's step does not run again
    // One second has passed since 120 was set; a restart would put it back to 120.
    EXPECT_NEAR(manager().m_leftTime, 119, 0.05f);       // nor does the countdown restart
    EXPECT_EQ(pings(), 2);
}

}  // namespace
