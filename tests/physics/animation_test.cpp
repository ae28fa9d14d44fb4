/*
 * Plays small animation clips in scenes built from JSON and checks the poses they leave, then the
 * Animator's named parameters and the lookup of a minimap by tag. The fixture's world reads clips
 * from the tests' own content directory. Time adds up within a test, so a pose check depends on
 * the frames run before it.
 */
#include <gtest/gtest.h>

#include "platform/minimap.h"
#include "support/test_world.h"

using engine::Animation;
using engine::Vec3;
using engine::WrapMode;
using testing_support::TestWorld;

namespace {

const std::string kTestContent = std::string(M120_TEST_DIR) + "/content";

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() : w(app::gameRegistry(), kTestContent) {}
    // The component is dereferenced unchecked, so the path must name an object that has an
    // Animation.
    Animation& animation(const std::string& path) { return *w.object(path).getComponent<Animation>(); }
    // Frames of 0.1 s of scaled time.
    void seconds(float s) {
        // The count is rounded, not cut: 0.1f is not exactly a tenth, and a quotient just under 15
        // for 1.5 s would otherwise run 14 frames.
        for (int i = 0, n = static_cast<int>(std::lround(s / 0.1f)); i < n; ++i) w->runFrame(0.1f);
    }
    // Whether a log line ends with `tail` (lines start with the file name, which varies by checkout).
    bool loggedEnding(const std::string& tail) const {
        // The size test comes first because the subtraction is unsigned: for a line shorter than
        // the tail it would wrap to a huge offset.
        for (const auto& line : w.log().lines())
            if (line.text.size() >= tail.size() &&
                line.text.compare(line.text.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    TestWorld w;
};

TEST_F(AnimationTest, AClipPlaysOnActivationInterpolatesAndStopsOnItsLastPose) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Intro","active":false,"components":[{"type":"Animation","clip":"animation:slide"}]},
        {"name":"Idle","position":[5,0,0],"components":[
            {"type":"Animation","clip":"animation:slide","playAutomatically":false}]}]})"));
    auto& intro = w.object("/Intro");
    EXPECT_FALSE(animation("/Intro").isPlaying());
    // Moved off the origin while inactive, so the zero position seen after activation can only
    // come from the clip's first pose.
    intro.transform().setPosition(Vec3(3, 3, 3));
    intro.setActive(true);
    EXPECT_TRUE(animation("/Intro").isPlaying());
    EXPECT_EQ(intro.transform().localPosition(), Vec3(0, 0, 0));  // the first pose at once

    seconds(1);
    EXPECT_NEAR(intro.transform().localPosition().z, 5, 1e-4f);
    // The clip lasts 2 s and takes z from 0 to 10, so 1 s gave 5, and 2.5 s in total is past the
    // end: it has stopped and holds 10.
    seconds(1.5f);
    EXPECT_FALSE(animation("/Intro").isPlaying());
    EXPECT_NEAR(intro.transform().localPosition().z, 10, 1e-4f);
    seconds(1);
    EXPECT_NEAR(intro.transform().localPosition().z, 10, 1e-4f);

    // Activated again, it starts over.
    intro.setActive(false);
    intro.setActive(true);
    EXPECT_EQ(intro.transform().localPosition(), Vec3(0, 0, 0));

    // Without playAutomatically nothing moves until play().
    EXPECT_FALSE(animation("/Idle").isPlaying());
    EXPECT_EQ(w.object("/Idle").transform().position(), Vec3(5, 0, 0));
}

TEST_F(AnimationTest, LoopWrapsRotatesByKeysInTimeOrderAndAnimatesChildrenByPath) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Rig","components":[{"type":"Animation","clip":"animation:spin"}],
         "children":[{"name":"Arm"}]}]})"));
    engine::Transform& arm = w.object("/Rig/Arm").transform();
    EXPECT_EQ(arm.localPosition(), Vec3(1, 0, 0));
    // Each wait adds to the last, giving 0.3, 0.7, 1.2 and 2.2 s. The arm turns 180 degrees a
    // second and the clip wraps at 1 s, so 1.2 and 2.2 both read 0.2 × 180 = 36.
    const struct {
        float after;
        float yaw;
    } cases[] = {{0.3f, 54}, {0.4f, 126}, {0.5f, 36}, {1.0f, 36}};
    for (const auto& c : cases) {
        seconds(c.after);
        const Vec3 f = arm.localRotation() * Vec3(0, 0, 1);
        EXPECT_NEAR(std::atan2(f.x, f.z) / engine::math::kDeg2Rad, c.yaw, 0.5f)
            << "at " << animation("/Rig").time();
        EXPECT_TRUE(animation("/Rig").isPlaying());
    }
    EXPECT_EQ(w.object("/Rig").transform().localRotation(),
              engine::Quat(1, 0, 0, 0));  // the root has no track
}

TEST_F(AnimationTest, CodeChoosesTheClipAndWrapModeThenPlays) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Walker","components":[{"type":"Animation"}]},
                                           {"name":"Arm"}]})"));
    Animation& a = animation("/Walker");
    // The scene names no clip, so one has to be set before play() can succeed.
    a.setClip(engine::AnimationAsset{{"slide"}});
    a.setWrapMode(WrapMode::Loop);
    ASSERT_TRUE(a.play());
    seconds(3);  // one and a half times through
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(w.object("/Walker").transform().localPosition().z, 5, 1e-3f);
    // Stopping keeps the pose reached, z 5, instead of going back to the first one.
    a.stop();
    seconds(0.5f);
    EXPECT_NEAR(w.object("/Walker").transform().localPosition().z, 5, 1e-3f);
}

TEST_F(AnimationTest, MissingAndMalformedClipsAreErrorsNotCrashes) {
    // A clip that does not exist fails the scene's load; a malformed one, below, lets the scene
    // load and fails at play().
    EXPECT_FALSE(w.loadScene(
        R"({"objects":[{"name":"A","components":[{"type":"Animation","clip":"animation:none"}]}]})"));
    EXPECT_TRUE(loggedEnding("missing asset 'animation:none'"));
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"A","components":[
        {"type":"Animation","clip":"animation:broken","playAutomatically":false}]},
        {"name":"B","components":[{"type":"Animation","playAutomatically":false}]}]})"));
    EXPECT_FALSE(animation("/A").play());
    EXPECT_TRUE(loggedEnding("/tracks/0/position/0: expected {\"time\": seconds, \"value\": [x, y, z]}"));
    EXPECT_FALSE(animation("/B").play());
    EXPECT_TRUE(w.logged("Animation on 'B' has no clip to play"));
    seconds(0.5f);
    EXPECT_FALSE(animation("/A").isPlaying());
}

TEST_F(AnimationTest, AnimatorKeepsNamedFloatAndBoolParameters) {
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Robot","components":[
        {"type":"Animator","floats":{"Speed":0.5},"bools":{"Grounded":true}}]}]})"));
    auto& anim = *w.object("/Robot").getComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 0.5f);
    EXPECT_TRUE(anim.getBool("Grounded"));
    // Names the scene did not declare read as 0 and false, and can still be set afterwards.
    EXPECT_FLOAT_EQ(anim.getFloat("Direction"), 0);
    EXPECT_FALSE(anim.getBool("Jumping"));
    anim.setFloat("Direction", -1);
    anim.setFloat("Speed", 1);
    anim.setBool("Grounded", false);
    EXPECT_FLOAT_EQ(anim.getFloat("Direction"), -1);
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 1);
    EXPECT_FALSE(anim.getBool("Grounded"));
    EXPECT_FALSE(w.loadScene(
        R"({"objects":[{"name":"R","components":[{"type":"Animator","floats":{"Speed":"fast"}}]}]})"));
}

TEST(MinimapTest, FoundByItsTagAndPointedAtTheTarget) {
    // Decoy holds a Minimap too but lacks the tag, so finding View shows that the search goes by
    // the tagged object and reaches its child.
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Car","tag":"Player"},
        {"name":"Decoy","components":[{"type":"Minimap"}]},
        {"name":"MiniMap","tag":"MiniMap","children":[{"name":"View","components":[{"type":"Minimap"}]}]}]})"));
    minimap::Minimap* map = minimap::find(w.world());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->object().name(), "View");
    EXPECT_EQ(map->getTarget(), nullptr);
    map->setTarget(&w.object("/Car"));
    EXPECT_EQ(map->getTarget(), &w.object("/Car"));
    // Switching off the tagged parent hides the map below it, and the decoy does not step in.
    w.object("/MiniMap").setActive(false);
    EXPECT_EQ(minimap::find(w.world()), nullptr);
}

}  // namespace
