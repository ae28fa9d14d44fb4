/*
 * Checks the vector and angle smoothing functions in engine::math: normalising, clamped
 * interpolation, and the damped follow in its float, vector and angle forms. The damped functions
 * take the velocity by reference and update it, so each simulated run feeds the returned position
 * and the same velocity variable back into the next call. The long runs use a fixed step of 0.02
 * seconds and check limits at every step, because a final value alone would hide an overshoot or a
 * burst of speed on the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"

using engine::Vec3;
namespace m = engine::math;

TEST(Smoothing, NormalizeOrZeroDropsTinyVectors) {
    EXPECT_EQ(m::normalizeOrZero(Vec3(0, 0, 1e-5f)), Vec3(0));
    EXPECT_NEAR(glm::length(m::normalizeOrZero(Vec3(0, 0, 2e-5f))), 1.0f, 1e-5f);
    EXPECT_EQ(m::normalizeOrZero(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f));
}

TEST(Smoothing, LerpClampsTheFraction) {
    EXPECT_EQ(m::lerp(Vec3(0), Vec3(10, 0, 0), 0.25f), Vec3(2.5f, 0, 0));
    EXPECT_EQ(m::lerp(Vec3(0), Vec3(10, 0, 0), 1.5f), Vec3(10, 0, 0));
    EXPECT_EQ(m::lerp(Vec3(0), Vec3(10, 0, 0), -1.0f), Vec3(0));
}

TEST(Smoothing, LerpAngleTakesTheShorterArc) {
    struct Row {
        float from, to, t, expected;
    };
    // The result is the start plus the wrapped difference and is not wrapped itself: 350 to 10
    // differs by +20, so halfway is 360, not 0. From 0 to 270 the difference wraps to -90. The
    // last row also shows the fraction held at 1, since 2.0 still ends at 180.
    const Row rows[] = {
        {10, 30, 0.5f, 20},  {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},
        {0, 270, 1.0f, -90}, {90, 90, 0.5f, 90},   {0, 180, 2.0f, 180},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(m::lerpAngle(r.from, r.to, r.t), r.expected, 1e-4f) << r.from << " -> " << r.to;
}

TEST(Smoothing, SmoothDampConvergesWithoutOvershoot) {
    float x = 0, v = 0;
    float previous = x;
    for (int i = 0; i < 2000; ++i) {
        x = m::smoothDamp(x, 10.0f, v, 0.5f, 1000.0f, 0.02f);
        ASSERT_LE(x, 10.0f) << "step " << i;
        ASSERT_GE(x, previous) << "step " << i;
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Smoothing, SmoothDampCarriesVelocityAndRespectsTopSpeed) {
    Vec3 p(0), v(0);
    for (int i = 0; i < 200; ++i) {
        const Vec3 before = p;
        p = m::smoothDamp(p, Vec3(1000, 0, 0), v, 2.5f, 10.0f, 0.02f);
        ASSERT_LE(glm::length(p - before) / 0.02f, 10.0f * 1.001f) << "step " << i;
    }
    // At no more than 10 units a second, 200 steps of 0.02 cover at most about 40 of the 1000
    // units, so the move is not yet slowing for its target.
    EXPECT_GT(v.x, 9.0f) << "after four seconds the move runs near its top speed";
    // A new target straight ahead is reached faster with the carried velocity than from rest.
    Vec3 rest(0);
    const Vec3 fromRest = m::smoothDamp(p, p + Vec3(5, 0, 0), rest, 2.5f, 10.0f, 0.02f);
    const Vec3 carried = m::smoothDamp(p, p + Vec3(5, 0, 0), v, 2.5f, 10.0f, 0.02f);
    EXPECT_GT(carried.x, fromRest.x);
}

TEST(Smoothing, SmoothDampWithNoTimeStepChangesNothing) {
    float v = 3;
    EXPECT_EQ(m::smoothDamp(1.0f, 5.0f, v, 1.0f, 10.0f, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
    Vec3 vv(1, 2, 3);
    EXPECT_EQ(m::smoothDamp(Vec3(1), Vec3(5), vv, 1.0f, 10.0f, 0.0f), Vec3(1));
    EXPECT_EQ(vv, Vec3(1, 2, 3));
}

TEST(Smoothing, SmoothDampAngleTurnsTheShortWayAcrossZero) {
    float yaw = 350, v = 0;
    yaw = m::smoothDampAngle(yaw, 10, v, 0.5f, 1000, 0.02f);
    EXPECT_GT(yaw, 350.0f) << "from 350 toward 10 the angle grows through 360";
    EXPECT_GT(v, 0.0f);
    for (int i = 0; i < 1000; ++i) yaw = m::smoothDampAngle(yaw, 10, v, 0.5f, 1000, 0.02f);
    // The yaw settles near 370 rather than 10, so the two are compared by their wrapped
    // difference.
    EXPECT_NEAR(m::deltaAngle(yaw, 10), 0.0f, 1e-2f);
}

TEST(Smoothing, SmoothDampAngleRespectsTopTurnRate) {
    float yaw = 0, v = 0;
    for (int i = 0; i < 50; ++i) {
        const float before = yaw;
        yaw = m::smoothDampAngle(yaw, 170, v, 2.5f, 30.0f, 0.02f);
        ASSERT_LE((yaw - before) / 0.02f, 30.0f * 1.001f);
    }
}
