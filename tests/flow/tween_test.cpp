/*
 * Checks the easing curves as pure functions, then the tweens that use them on a live object. The
 * Tweens fixture makes one world and one target; a test starts tweens on it, steps frames of a
 * sixtieth of a second, and compares the target with the value the curve gives for that time.
 * Tweens belong to the world's TweenModule, so its active count shows whether finished or orphaned
 * ones were dropped. Where an exact end value matters, a test runs a frame or more beyond the
 * duration, so that rounding in the summed frame times cannot leave the tween just short.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::TestWorld;

namespace {

TEST(TweenEasing, CurvesHaveTheirShapes) {
    // Values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutCubic is 1 -
    // 0.125 = 0.875. OutBounce starts with 7.5625 * t * t, which gives 0.3025 at 0.2 and first
    // touches 1 at 1 / 2.75.
    const struct {
        tween::Ease ease;
        float t, value;
    } cases[] = {
        {tween::Ease::Linear, 0.25f, 0.25f},   {tween::Ease::OutQuad, 0.5f, 0.75f},
        {tween::Ease::InQuad, 0.5f, 0.25f},    {tween::Ease::OutQuad, 1.0f, 1.0f},
        {tween::Ease::OutBounce, 0.0f, 0.0f},  {tween::Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {tween::Ease::OutBounce, 1.0f, 1.0f},  {tween::Ease::OutBounce, 0.2f, 0.3025f},
        {tween::Ease::OutCubic, 0.5f, 0.875f}, {tween::Ease::InOutQuad, 0.5f, 0.5f},
        {tween::Ease::Linear, 1.5f, 1.0f},  // clamped
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tween::evaluate(c.ease, c.t), c.value, 1e-4) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenEasing, OutBounceHopsBackFromTheTargetWithoutPassingIt) {
    int hops = 0;
    float last = 0;
    bool rising = true;
    for (int i = 1; i <= 1000; ++i) {
        const float v = tween::evaluate(tween::Ease::OutBounce, i / 1000.0f);
        EXPECT_LE(v, 1.0f + 1e-6f);
        // A hop counts when the curve turns from rising to falling, and the flag keeps one fall
        // from counting twice. The curve touches the target at 1, 2 and 2.5 over 2.75 and falls
        // back each time, which makes three; it then ends on the target.
        if (rising && v < last) {
            ++hops;
            rising = false;
        } else if (!rising && v > last) {
            rising = true;
        }
        last = v;
    }
    EXPECT_EQ(hops, 3);
}

class Tweens : public ::testing::Test {
  protected:
    Tweens() {
        // A fixed seed gives the shakes the same random directions on every run, so their
        // thresholds below hold each time.
        world->random().seed(7);
        target = world->createObject("Target");
    }
    TestWorld world;
    engine::SceneObject* target;
};

TEST_F(Tweens, MoveUsesOutQuadByDefaultAndLandsExactlyOnce) {
    int completed = 0;
    tween::move(*target, Vec3(10, 0, 0), 1.0f).onComplete([&] { ++completed; });
    world.frames(30);
    // Half the time has passed, where OutQuad stands at 0.75 of the way.
    EXPECT_NEAR(target->transform().position().x, 7.5f, 1e-3);
    world.frames(40);
    // Compared exactly: the last step has to set the target value itself, not a sum that comes
    // close to it.
    EXPECT_EQ(target->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world->module<tween::TweenModule>()->activeCount(), 0u);
}

TEST_F(Tweens, DelayEasingAndSnappingApply) {
    tween::move(*target, Vec3(10, 0, 0), 1.0f).setDelay(0.5f).setEase(tween::Ease::Linear).setSnapping(true);
    world.frames(30);
    EXPECT_EQ(target->transform().position().x, 0.0f);
    world.frames(27);  // 0.45 s into the tween: 4.5 snaps to a whole unit
    const float x = target->transform().position().x;
    EXPECT_EQ(x, std::round(x));
    // The range takes both whole neighbours, since 4.5 may round either way.
    EXPECT_GE(x, 4.0f);
    EXPECT_LE(x, 5.0f);
}

TEST_F(Tweens, AdvanceInScaledTime) {
    tween::move(*target, Vec3(10, 0, 0), 1.0f).setEase(tween::Ease::Linear);
    world->time().setScale(0);
    world.frames(120);
    EXPECT_EQ(target->transform().position().x, 0.0f);
    world->time().setScale(0.5f);
    // 60 frames at half scale are 0.5 s of game time, half of the tween. The 120 frames at scale 0
    // must have added nothing.
    world.frames(60);
    EXPECT_NEAR(target->transform().position().x, 5.0f, 1e-3);
}

TEST_F(Tweens, RotationTakesTheShortestWay) {
    // From 170 to -170 is 20 degrees through 180 but 340 through 0. Halfway along the short way
    // the target faces -z.
    target->transform().setLocalRotation(engine::math::fromEuler(Vec3(0, 170, 0)));
    tween::rotate(*target, Vec3(0, -170, 0), 1.0f).setEase(tween::Ease::Linear);
    world.frames(30);
    const Vec3 forward = target->transform().forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-3);  // through 180 degrees, not through 0
    world.frames(31);
    EXPECT_NEAR(glm::degrees(std::atan2(target->transform().forward().x, target->transform().forward().z)),
                -170.0f, 1e-2);
}

TEST_F(Tweens, RectRotationTakesTheShortestWay) {
    auto* rect = target->addComponent<engine::LayoutRect>();
    rect->rotation = 350;
    tween::rotateRect(*rect, 10, 1.0f).setEase(tween::Ease::Linear);
    world.frames(30);
    // The remainder treats 0 and 360 as the same angle, so the test accepts a rotation that runs
    // on past 360 as well as one that wraps.
    EXPECT_NEAR(std::remainder(rect->rotation, 360.0f), 0.0f, 1e-3);
    world.frames(31);
    EXPECT_NEAR(std::remainder(rect->rotation - 10.0f, 360.0f), 0.0f, 1e-3);
}

TEST_F(Tweens, AnchoredPositionMovesOnOneAxis) {
    auto* rect = target->addComponent<engine::LayoutRect>();
    rect->anchoredPosition = {100, 200};
    tween::anchorY(*rect, 0, 0.5f).setEase(tween::Ease::OutBounce);
    // Both tweens run on the same rect at once, so each must write its own axis and leave the
    // other's alone.
    tween::anchorX(*rect, -50, 0.5f);
    world.frames(31);
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(-50, 0));
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    target->transform().setLocalPosition(Vec3(5, 5, 5));
    tween::ShakeSettings shake;
    shake.duration = 2;
    shake.strength = Vec3(50, 50, 50);
    shake.vibrato = 10;
    shake.randomness = 90;
    int completed = 0;
    tween::shakePosition(*target, shake).onComplete([&] { ++completed; });
    float largest = 0, lateLargest = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        world.frames(1);
        const Vec3 offset = target->transform().localPosition() - Vec3(5, 5, 5);
        // The bound holds for each axis by itself; the length of the offset may be larger.
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(offset[a]), 50.0f + 1e-3f);
        largest = std::max(largest, glm::length(offset));
        // 120 frames make up the 2 s, so the frames after 108 are the last tenth.
        if (frame > 108) lateLargest = std::max(lateLargest, glm::length(offset));
    }
    EXPECT_GT(largest, 20.0f);
    EXPECT_LT(lateLargest, 10.0f);  // faded out over the last tenth
    EXPECT_EQ(target->transform().localPosition(), Vec3(5, 5, 5));
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, ShakeWithoutFadeKeepsSwingingToTheEnd) {
    tween::ShakeSettings shake;
    shake.duration = 2;
    shake.strength = Vec3(50, 50, 50);
    // The shake above leaves this field alone and fades, so fading is the default and has to be
    // switched off here.
    shake.fadeOut = false;
    tween::shakePosition(*target, shake);
    float lateLargest = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        world.frames(1);
        // Looks at frames 97 to 113, late in the shake but short of its last frames. The target
        // was not moved beforehand, so its local position is the offset itself.
        if (frame > 96 && frame < 114)
            lateLargest = std::max(lateLargest, glm::length(target->transform().localPosition()));
    }
    EXPECT_GT(lateLargest, 25.0f);
}

TEST_F(Tweens, ATweenOnADestroyedTargetEndsQuietly) {
    int completed = 0;
    tween::move(*target, Vec3(10, 0, 0), 1.0f).onComplete([&] { ++completed; });
    tween::shakePosition(*target, tween::ShakeSettings{});
    world.frames(10);
    // Both tweens are still under way here. They have to be dropped without calling back, touching
    // the target or logging an error.
    world->destroy(target);
    world.frames(100);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world->module<tween::TweenModule>()->activeCount(), 0u);
    for (const auto& line : world.log().lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(Tweens, KilledTweenStopsWhereItIsWithoutCompleting) {
    int completed = 0;
    // onComplete hands back the same tween, so the reference can be kept for kill while the tween
    // is running.
    tween::Tween& t = tween::move(*target, Vec3(10, 0, 0), 1.0f).onComplete([&] { ++completed; });
    world.frames(30);
    t.kill();
    const float x = target->transform().position().x;
    world.frames(60);
    EXPECT_EQ(target->transform().position().x, x);
    EXPECT_EQ(completed, 0);
}

TEST_F(Tweens, ACompletionCallbackCanStartTheNextTween) {
    // The new tween is added while the module is still finishing the old one. It has no callback
    // of its own, so the chain ends after two tweens of 0.5 s, 60 frames in all.
    tween::rotateRect(*target->addComponent<engine::LayoutRect>(), 5, 0.5f).onComplete([this] {
        tween::rotateRect(*target->getComponent<engine::LayoutRect>(), -5, 0.5f);
    });
    world.frames(62);
    EXPECT_NEAR(target->getComponent<engine::LayoutRect>()->rotation, -5.0f, 1e-3);
}

}  // namespace
