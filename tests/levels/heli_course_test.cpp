/*
 * Tests the helicopter level's smaller parts in little worlds built from inline JSON: gate course,
 * guide arrow, key panel, HUD buttons and following camera rig. The course tests share a fixture
 * that moves a probe into trigger gates, then reads which objects are active, where the arrow
 * points and what was logged. The other scene tests set input or call a component and let time
 * pass where it needs it. The last two check registered names and default values without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "levels/scenery/look_at_target_controller.h"
#include "levels/vehicles/helicopter/checkpoint.h"
#include "levels/vehicles/helicopter/checkpoint_controller.h"
#include "levels/vehicles/helicopter/control_panel.h"
#include "levels/vehicles/helicopter/follow_target_camera.h"
#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "levels/vehicles/helicopter/ui_game_controller.h"
#include "platform/input.h"
#include "support/registration_check.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Three gates along z, an arrow that points at the one to reach, and a kinematic probe to fly through.
constexpr const char* kCourse = R"({"objects":[
    {"name":"G1","position":[0,0,10],"components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,1]},{"type":"Checkpoint"}]},
    {"name":"G2","position":[0,0,20],"components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,1]},{"type":"Checkpoint"}]},
    {"name":"G3","position":[0,0,30],"components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,1]},{"type":"Checkpoint"}]},
    {"name":"Arrow","components":[{"type":"LookAtTargetController","smooth":false}]},
    {"name":"Course","components":[{"type":"CheckpointController","Arrow":"Arrow","CheckpointsList":["G1","G2","G3"]}]},
    {"name":"Probe","position":[0,0,-10],"components":[{"type":"RigidBody","isKinematic":true},{"type":"BoxCollider"}]}]})";

class HeliCourseTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return from the function and
    // cannot be used in a constructor. A failed load is reported, but the test body still runs.
    HeliCourseTest() { EXPECT_TRUE(w.loadScene(kCourse)); }
    bool active(const char* path) { return w.object(path).activeSelf(); }
    engine::SceneObject* arrowTarget() {
        return w.object("/Arrow").getComponent<LookAtTargetController>()->Target.get();
    }
    // Jumps the probe to its place instead of sweeping it there; the three frames give physics
    // time to notice the overlap and the course time to react.
    void flyTo(float z) {
        w.object("/Probe").transform().setPosition(Vec3(0, 0, z));
        w.frames(3);
    }
    TestWorld w;
};

TEST_F(HeliCourseTest, GatesAreFlownInOrderOneAtATime) {
    w.frames(2);
    EXPECT_TRUE(active("/G1"));
    EXPECT_FALSE(active("/G2"));
    EXPECT_FALSE(active("/G3"));
    EXPECT_EQ(arrowTarget(), &w.object("/G1"));

    // An inactive gate does not react.
    flyTo(20);
    // The jump from -10 to 20 also skips over the active G1 at 10, so the empty log shows that a
    // gate counts only when the probe stops inside it.
    EXPECT_FALSE(w.logged("Activate"));
    EXPECT_EQ(arrowTarget(), &w.object("/G1"));

    struct Step {
        float z;
        const char* next;
    };
    for (const Step s : {Step{10, "/G2"}, Step{20, "/G3"}}) {
        flyTo(s.z);
        EXPECT_TRUE(active(s.next)) << s.z;
        EXPECT_EQ(arrowTarget(), &w.object(s.next)) << s.z;
        // Backs out clear of all three gates, so that the next one is entered from outside.
        flyTo(-10);
    }
    flyTo(30);
    const auto& lines = w.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.text == "Activate"; }),
              3);
    EXPECT_FALSE(active("/G1"));
    EXPECT_FALSE(active("/G2"));
    EXPECT_FALSE(active("/G3"));
    EXPECT_FALSE(active("/Arrow"));
    // The last gate must end up without subscribers, so the controller has to let go of a gate
    // once it is reached.
    EXPECT_EQ(w.object("/G3").getComponent<Checkpoint>()->CheckpointActivated.count(), 0u);
}

TEST_F(HeliCourseTest, AnEmptyCourseTouchesNothing) {
    // This controller has neither a list nor an arrow and must run without them. G1 is not listed,
    // so it stays on, unlike the waiting gates of the full course.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"G1","components":[{"type":"BoxCollider","isTrigger":true},{"type":"Checkpoint"}]},
        {"name":"Course","components":[{"type":"CheckpointController"}]}]})"));
    w.frames(2);
    EXPECT_TRUE(w.object("/G1").activeSelf());
}

TEST_F(HeliCourseTest, ArrowTurnsStraightOrSmoothly) {
    w.frames(2);
    auto& arrow = *w.object("/Arrow").getComponent<LookAtTargetController>();
    const Vec3 toG1 = glm::normalize(Vec3(0, 0, 10));
    EXPECT_NEAR(glm::dot(w.object("/Arrow").transform().forward(), toG1), 1.0f, 1e-4f);
    w.object("/Arrow").transform().setPosition(Vec3(10, 0, 10));  // G1 now lies to the west
    arrow.smooth = true;
    w.frames(1);
    // The arrow has to turn 90 degrees, from +z to -x. A tenth of that is 9 degrees, which gives z
    // near 0.99 and x near -0.16. Snapping round at once would fail the check on z, and not
    // turning at all would fail the one on x.
    const Vec3 f = w.object("/Arrow").transform().forward();
    EXPECT_GT(f.z, 0.1f);  // a sixtieth of a second times 6: only part of the way round
    EXPECT_LT(f.x, -0.1f);
    w.advance(2);
    EXPECT_NEAR(glm::dot(w.object("/Arrow").transform().forward(), Vec3(-1, 0, 0)), 1.0f, 1e-3f);
}

TEST(HeliPanel, RaisesTheHeldKeysEveryStepAndOnlySwitchesMusicOn) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Music","components":[{"type":"AudioSource","volume":0.25}]},
        {"name":"Panel","components":[{"type":"ControlPanel","MusicSound":"Music"}]}]})"));
    auto& panel = *w.object("/Panel").getComponent<ControlPanel>();
    std::vector<std::vector<PressedKeyCode>> calls;
    // The span is only a view of the panel's keys, so each call's keys are copied to outlast it.
    panel.KeyPressed.subscribe(
        [&](std::span<const PressedKeyCode> keys) { calls.emplace_back(keys.begin(), keys.end()); });
    w.advance(0.1);
    ASSERT_FALSE(calls.empty());
    // With no key held the event is still raised, with an empty list; the helicopter's axes need
    // such calls to drift back to centre.
    EXPECT_TRUE(calls.back().empty());
    auto& in = *input::inputOf(w.world());
    for (int key : {'e', 'w', ' ', 'm'}) in.setKey(key, true);
    calls.clear();
    w.advance(0.1);
    EXPECT_GE(calls.size(), 4u);  // one call per physics step
    // Space gives speed-up, w forward and e turn-right, in an order that is not that of pressing;
    // m adds no code.
    const std::vector<PressedKeyCode> expected = {
        PressedKeyCode::SpeedUpPressed, PressedKeyCode::ForwardPressed, PressedKeyCode::TurnRightPressed};
    EXPECT_EQ(calls.back(), expected);
    auto& music = *w.object("/Music").getComponent<engine::AudioSource>();
    EXPECT_EQ(music.volume, 1.0f);
    // Held on, it only ever raises the volume back to 1; let go, the music is left as it is.
    music.setVolume(0.5f);
    w.advance(0.1);
    EXPECT_EQ(music.volume, 1.0f);
    in.setKey('m', false);
    // Lets the release reach the panel before the volume is lowered; a step that still saw m held
    // would raise it again.
    w.frames(1);
    music.setVolume(0.5f);
    w.advance(0.1);
    EXPECT_EQ(music.volume, 0.5f);
}

TEST(HeliHud, InfoPanelHidesTheReadoutAndButtons) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Hud","components":[{"type":"UIGameController","EngineForceView":"Engine","RestartButton":"Restart",
          "InfoButton":"Info","InfoPanel":"Panel"}]},
        {"name":"Engine","components":[{"type":"TextLabel"}]},
        {"name":"Restart"},{"name":"Info"},{"name":"Panel","active":false}]})"));
    auto& hud = *w.object("/Hud").getComponent<UIGameController>();
    EXPECT_EQ(UIGameController::runtime.get(), &hud);
    w.frames(1);
    struct Case {
        bool show;
    };
    // The third pass shows that hiding does not stop the panel from opening again. The panel and
    // the other three objects are always in opposite states.
    for (const Case c : {Case{true}, Case{false}, Case{true}}) {
        if (c.show)
            hud.ShowInfo();
        else
            hud.HideInfo();
        for (const char* o : {"/Engine", "/Restart", "/Info"})
            EXPECT_EQ(w.object(o).activeSelf(), !c.show) << o;
        EXPECT_EQ(w.object("/Panel").activeSelf(), c.show);
    }
}

TEST(HeliRig, FollowsTheTargetAndItsLevelHeading) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Target","position":[10,0,0],"rotation":[30,90,0]},
        {"name":"Rig","components":[{"type":"FollowTargetCamera","Target":"Target"}]}]})"));
    w.advance(3);
    const engine::Transform& rig = w.object("/Rig").transform();
    EXPECT_NEAR(glm::length(rig.position() - Vec3(10, 0, 0)), 0.0f, 1e-2f);
    // Pitched 30 and turned 90 degrees, the target's own forward dips below the horizon; its level
    // heading is +x, and the rig takes that.
    EXPECT_NEAR(glm::dot(rig.forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);  // pitch left out
    // A target looking straight down leaves the world's forward.
    w.object("/Target").transform().setEulerAngles(Vec3(90, 90, 0));
    w.advance(3);
    EXPECT_NEAR(glm::dot(w.object("/Rig").transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-2f);
}

TEST(HeliRegistration, EveryNamedFieldAndOperationIsRegistered) {
    // Each entry holds a type name, its fields and its operations. Scene JSON uses these exact
    // spellings, as kCourse does with CheckpointsList and Arrow, so a renamed registration breaks
    // the scenes that use it.
    const std::vector<support::RegisteredNames> all = {
        {"ControlPanel",
         {"MusicSound", "SpeedUp", "SpeedDown", "Forward", "Back", "Left", "Right", "TurnLeft", "TurnRight",
          "MusicOffOn", "keyCodes", "KeyPressed"},
         {}},
        {"HelicopterController",
         {"ControlPanel", "HelicopterModel", "MainRotorController", "SubRotorController", "TurnForce",
          "ForwardForce", "ForwardTiltForce", "TurnTiltForce", "EffectiveHeight", "turnTiltForcePercent",
          "turnForcePercent", "_engineForce", "hMove", "hTilt", "hTurn", "IsOnGround"},
         {"EngineForce", "LiftProcess", "MoveProcess", "TiltProcess"}},
        {"HeliRotorController",
         {"RotateAxis", "_rotarSpeed", "rotateDegree", "OriginalRotate"},
         {"RotarSpeed"}},
        {"UIGameController",
         {"EngineForceView", "RestartButton", "InfoButton", "InfoPanel", "runtime"},
         {"ShowInfoPanel", "ShowInfo", "HideInfo", "RestartGame"}},
        {"FollowTargetCamera", {"Target", "PositionFolowForce", "RotationFolowForce"}, {}},
        {"LookAtTargetController", {"Target", "smooth", "damping"}, {}},
        {"CheckpointController",
         {"CheckpointsList", "Arrow", "CurrentCheckpoint", "CheckpointId"},
         {"CheckpointActivated"}},
        {"Checkpoint", {"CheckpointActivated"}, {}},
    };
    support::expectRegistered(all);
}

// The flight tests lean on these values: an EffectiveHeight of 100 lies between their heights of
// 20 and 150, and IsOnGround starts true, so direction keys do nothing until the flag is cleared.
TEST(HeliRegistration, TheDefaultsAreTheFlightModelsOwn) {
    HelicopterController h;
    EXPECT_EQ(h.TurnForce, 3);
    EXPECT_EQ(h.ForwardForce, 10);
    EXPECT_EQ(h.ForwardTiltForce, 20);
    EXPECT_EQ(h.TurnTiltForce, 30);
    EXPECT_EQ(h.EffectiveHeight, 100);
    EXPECT_FLOAT_EQ(h.turnTiltForcePercent, 1.5f);
    EXPECT_FLOAT_EQ(h.turnForcePercent, 1.3f);
    EXPECT_TRUE(h.IsOnGround);
    EXPECT_EQ(h.EngineForce(), 0);
}

}  // namespace
