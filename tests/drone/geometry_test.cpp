/*
 * Checks the steering geometry helpers against tables of hand-worked values: an easing curve, the
 * closest point on a line, a height-keeping target and the tests for where a target lies relative
 * to a drone's heading. Most helpers are called as plain functions on numbers and vectors. The
 * heading tests need a real transform, so a fixture creates one object in a test world and poses
 * it anew for each row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drone/geometry.h"
#include "support/test_world.h"

using engine::Vec3;

TEST(GeometryClass, MapToCurveTable) {
    struct Row {
        float x, expected;
    };
    // The values fit straight pieces through (0,0), (0.2,0.1), (0.4,0.3), (0.6,0.7), (0.8,0.9) and
    // (1,1), steepest in the middle. Input outside 0 to 1 is clamped.
    const Row rows[] = {{0, 0},       {0.2f, 0.1f}, {0.4f, 0.3f},  {0.5f, 0.5f},  {0.6f, 0.7f},
                        {0.8f, 0.9f}, {1, 1},       {1.5f, 1},     {-0.3f, 0},    {0.1f, 0.05f},
                        {0.3f, 0.2f}, {0.7f, 0.8f}, {0.9f, 0.95f}, {1e-4f, 5e-5f}};
    for (const Row& r : rows) EXPECT_NEAR(GeometryClass::MapToCurve(r.x), r.expected, 1e-6f) << "x = " << r.x;
}

TEST(GeometryClass, MapToCurveIsContinuousAndRising) {
    float previous = 0;
    for (int i = 0; i <= 1200; ++i) {
        const float y = GeometryClass::MapToCurve(i / 1000.0f);
        ASSERT_GE(y, previous);
        // The steepest piece has slope 2, so a step of 0.001 raises the result by at most 0.002;
        // the rest is room for rounding.
        ASSERT_LE(y - previous, 0.0021f) << "no jump at x = " << i / 1000.0f;
        previous = y;
    }
}

TEST(GeometryClass, ClosestPointOnLineTable) {
    struct Row {
        Vec3 a, b, p;
        bool clamp;
        Vec3 expected;
    };
    // With clamp the result stays between a and b, so P at x = 15 gives x = 10; without it the
    // line runs on and gives 15. Equal ends have no direction, and the answer is then a.
    const Row rows[] = {
        {{0, 0, 0}, {10, 0, 0}, {4, 3, 0}, true, {4, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {15, 2, 0}, true, {10, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {15, 2, 0}, false, {15, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {-5, 1, 1}, true, {0, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {-5, 1, 1}, false, {-5, 0, 0}},
        {{0, 0, 0}, {0, 10, 0}, {3, 5, 4}, true, {0, 5, 0}},
        {{2, 2, 2}, {2, 2, 2}, {7, 1, 0}, true, {2, 2, 2}},
        {{2, 2, 2}, {2, 2, 2}, {7, 1, 0}, false, {2, 2, 2}},
        // a segment far shorter than a micrometre counts as its first end
        {{1, 1, 1}, {1, 1, 1.0000001f}, {5, 5, 5}, false, {1, 1, 1}},
        {{0, 0, 0}, {1e-3f, 0, 0}, {5, 5, 0}, false, {5, 0, 0}},
    };
    for (const Row& r : rows) {
        const Vec3 c = GeometryClass::ClosestPointOnLine(r.a, r.b, r.p, r.clamp);
        EXPECT_NEAR(glm::distance(c, r.expected), 0.0f, 1e-5f)
            << "P (" << r.p.x << ", " << r.p.y << ", " << r.p.z << ") clamp " << r.clamp;
        EXPECT_FALSE(std::isnan(c.x) || std::isnan(c.y) || std::isnan(c.z));
    }
}

TEST(GeometryClass, TargetSameHeightKeepsTheNominalHeight) {
    // The height comes from the first argument and x and z from the second.
    EXPECT_EQ(GeometryClass::TargetSameHeight(Vec3(1, 7, 2), Vec3(5, -3, 9)), Vec3(5, 7, 9));
}

class Facing : public ::testing::Test {
  protected:
    // xform refers to an object inside w, so w must stay declared before it: members are
    // initialised in declaration order.
    Facing() : xform(w->createObject("Probe")->transform()) {}
    testing_support::TestWorld w;
    engine::Transform& xform;
};

TEST_F(Facing, FacingTestsTable) {
    struct Row {
        Vec3 position, euler, targetPos;
        float dot2D, dot, cross, yAngle;
    };
    const float h = std::sqrt(0.5f);
    // The cross value is signed, positive for a target on the right, while the angle is not: both
    // sides give 90. With yaw 45 and a target along +z, the target is 45 degrees to the left, so
    // the dot is h and the cross is -h.
    const Row rows[] = {
        // straight ahead, far above: the 2D test ignores height
        {{0, 0, 0}, {0, 0, 0}, {0, 100, 1}, 1, 0.01f, 0, 0},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, 1, 1, 0, 0},
        // to the right (+x) of a drone facing +z
        {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, 0, 0, 1, 90},
        {{0, 0, 0}, {0, 0, 0}, {-5, 0, 0}, 0, 0, -1, 90},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, -5}, -1, -1, 0, 180},
        // turned 90 degrees to face +x
        {{1, 2, 3}, {0, 90, 0}, {6, 2, 3}, 1, 1, 0, 0},
        {{0, 0, 0}, {0, 45, 0}, {0, 0, 5}, h, h, -h, 45},
        // a target on the drone itself has no direction
        {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Both position and rotation are set for each row, so no row depends on the pose left by
        // the one before.
        xform.setPosition(r.position);
        xform.setEulerAngles(r.euler);
        const std::string where = "target (" + std::to_string(r.targetPos.x) + ", " +
                                  std::to_string(r.targetPos.y) + ", " + std::to_string(r.targetPos.z) +
                                  ") yaw " + std::to_string(r.euler.y);
        EXPECT_NEAR(GeometryClass::DotToTarget2D(xform, r.targetPos), r.dot2D, 1e-4f) << where;
        EXPECT_NEAR(GeometryClass::DotToTarget(xform, r.targetPos), r.dot, 1e-4f) << where;
        EXPECT_NEAR(GeometryClass::CrossToTarget(xform, r.targetPos), r.cross, 1e-4f) << where;
        EXPECT_NEAR(GeometryClass::yAngleToTarget(xform, r.targetPos), r.yAngle, 1e-2f) << where;
    }
}
