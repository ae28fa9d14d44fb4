/*
 * Pins down the conventions of the rotation and angle helpers and of the transforms built on them.
 * Known rotations are checked by where they send the forward and up axes, and transforms by world
 * and local poses worked out by hand. The last two tests have no table: they compare quicker yaw
 * calculations, and the yaw a transform keeps, with the result derived from the full rotation.
 * Angles are in degrees throughout, with +z as forward and +y as up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "support/test_world.h"

using engine::Quat;
using engine::Vec3;
namespace m = engine::math;

namespace {

// The tolerance applies to each coordinate on its own, not to the distance between the points.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Where two axes end up settles the whole rotation, so forward and up are enough to describe the
// result.
struct EulerCase {
    Vec3 euler;
    Vec3 forward;
    Vec3 up;
};

class Euler : public ::testing::TestWithParam<EulerCase> {};

// The order shows in the row {0, 90, 90}: roll first takes up from +y to -x, then yaw takes -x to
// +z, the expected (0, 0, 1). Yaw before roll would leave up at -x. Positive pitch tips forward
// downwards, as the row {90, 0, 0} shows.
TEST_P(Euler, AppliesRollThenPitchThenYaw) {
    const auto q = m::fromEuler(GetParam().euler);
    expectNear(q * Vec3(0, 0, 1), GetParam().forward);
    expectNear(q * Vec3(0, 1, 0), GetParam().up);
    // Back to the same rotation through the angles.
    const auto back = m::fromEuler(m::toEuler(q));
    // Axes are compared, not angles, because different angle triples can name the same rotation,
    // as they do at a pitch of 90.
    expectNear(back * Vec3(0, 0, 1), GetParam().forward);
    expectNear(back * Vec3(0, 1, 0), GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(Table, Euler,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                           EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                                           EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                                           EulerCase{{30, 45, 0},
                                                     {0.6123724f, -0.5f, 0.6123724f},
                                                     {0.3535534f, 0.8660254f, 0.3535534f}},
                                           EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}}));

// The table's tests run under the suite name Table/Euler, so this plain test does not mix with
// their fixture.
TEST(Euler, AnglesComeBackInZeroTo360) {
    // The pitch of -30 comes back as 330; the other two are already in range.
    const Vec3 e = m::toEuler(m::fromEuler({-30, 270, 10}));
    expectNear(e, {330, 270, 10}, 1e-3f);
}

TEST(Angles, WrapAndDelta) {
    // The result lies above -180 and up to 180 inclusive: 190 - 360 = -170, while -180 itself is
    // given as 180.
    EXPECT_FLOAT_EQ(m::wrapAngle(190), -170);
    EXPECT_FLOAT_EQ(m::wrapAngle(-180), 180);
    EXPECT_FLOAT_EQ(m::wrapAngle(720), 0);
    // The turn from the first angle to the second by the shorter way: 10 - 350 = -340, which wraps
    // to 20.
    EXPECT_FLOAT_EQ(m::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(m::deltaAngle(10, 350), -20);
    // Height is ignored: the x and z differences of 3 and 4 give 5.
    EXPECT_FLOAT_EQ(m::horizontalDistance({0, 5, 0}, {3, -2, 4}), 5);
}

TEST(TransformHierarchy, WorldPoseThroughParents) {
    testing_support::TestWorld w;
    auto* parent = w->createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto* child = w->createObject("Child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the quarter turn makes
    // it (2, 0, 0), and the parent's place adds 10.
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});

    child->transform().setPosition({10, 4, 0});
    // The way back: less the parent's position this is (0, 4, 0), the yaw leaves it alone, and
    // halving gives (0, 2, 0).
    expectNear(child->transform().localPosition(), {0, 2, 0});
    expectNear(parent->transform().inverseTransformPoint({10, 4, 0}), {0, 2, 0});

    // Re-parenting keeps the world pose by default.
    child->setParent(nullptr);
    expectNear(child->transform().position(), {10, 4, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    // The parent's scale of 2 moves into the child's own scale, or the child would shrink on
    // leaving.
    expectNear(child->transform().localScale(), {2, 2, 2});
}

TEST(TransformHierarchy, LookAtTurnsForwardToTheTarget) {
    testing_support::TestWorld w;
    auto* o = w->createObject("Eye");
    o->transform().setPosition({1, 1, 1});
    o->transform().lookAt({1, 1, -9});
    expectNear(o->transform().forward(), {0, 0, -1});
    expectNear(o->transform().up(), {0, 1, 0});
    o->transform().lookAt({1, 11, 1});  // straight up: still a valid rotation
    expectNear(o->transform().forward(), {0, 1, 0});
    // Looking straight up leaves the usual up direction parallel to forward. A rotation that broke
    // down into NaN would fail this comparison as well.
    EXPECT_NEAR(glm::length(o->transform().rotation()), 1.0f, 1e-5);
}

TEST(TransformHierarchy, ParentingCannotMakeACycle) {
    testing_support::TestWorld w;
    auto* a = w->createObject("A");
    auto* b = w->createObject("B", a);
    // B is already below A, so this request would close a loop. It is ignored, and both parents
    // stay as they were.
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

}  // namespace

TEST(Math, TheYawShortcutsAgreeWithTheEulerAnglesOfTheFullRotation) {
    std::mt19937 rng(9);
    // Pitch short of the vertical, where the Euler angles trade yaw for roll on rounding alone.
    std::uniform_real_distribution<float> angle(-400, 400), pitch(-80, 80), coord(-50, 50);
    for (int i = 0; i < 2000; ++i) {
        // The factors switch parts off: odd i has pitch, each third i has roll. So i = 2 is pure
        // yaw and i = 3 has all three.
        const Quat q = m::fromEuler({pitch(rng) * (i % 2), angle(rng), angle(rng) * (i % 3 == 0)});
        const float full = m::toEuler(q).y, quick = m::toEulerYaw(q);
        // Compared round the circle, since 359.9999 and 0.0001 are almost the same direction but
        // far apart as numbers.
        EXPECT_NEAR(m::deltaAngle(full, quick), 0, 1e-3f) << "rotation " << i;
        const Vec3 d(coord(rng), coord(rng) * (i % 4 == 0 ? 10 : 0.2f), coord(rng));
        // A value outside the valid range, so a call that returned true without writing the
        // heading would fail below.
        float heading = -1;
        if (!m::headingTowards(d, heading)) continue;
        EXPECT_NEAR(m::deltaAngle(m::toEuler(m::lookRotation(d)).y, heading), 0, 1e-3f) << "direction " << i;
        EXPECT_GE(heading, 0.0f);
        EXPECT_LT(heading, 360.0f);
    }
    float untouched = 5;
    EXPECT_FALSE(m::headingTowards(Vec3(0, 3, 0), untouched)) << "straight up has no heading of its own";
    EXPECT_FALSE(m::headingTowards(Vec3(0), untouched));
    // On failure the caller's value must be left alone.
    EXPECT_EQ(untouched, 5);
}

// The transform keeps the yaw it last worked out until its rotation changes; every way of turning it
// must give what the rotation itself gives.
TEST(TransformHierarchy, TheKeptYawFollowsEveryTurn) {
    testing_support::TestWorld w;
    engine::SceneObject* parent = w->createObject("P");
    // The parent is turned so that attaching O with its world pose kept has to change O's local
    // rotation.
    parent->transform().setLocalEulerAngles({0, 40, 0});
    engine::Transform& t = w->createObject("O")->transform();
    const std::vector<std::pair<const char*, std::function<void()>>> turns = {
        {"local rotation",
         [&] {
             t.setLocalRotation(m::fromEuler({0, 123, 0}));
         }},
        {"local Euler angles",
         [&] {
             t.setLocalEulerAngles({10, 200, 5});
         }},
        {"rotate",
         [&] {
             t.rotate({0, 30, 0});
         }},
        {"world rotation",
         [&] {
             t.setRotation(m::fromEuler({0, 300, 0}));
         }},
        {"look at",
         [&] {
             t.lookAt({-4, 0, 3});
         }},
        {"parent", [&] { t.object().setParent(parent); }},
        {"moved only",
         [&] {
             t.setLocalPosition({1, 2, 3});
         }},
    };
    for (const auto& [name, turn] : turns) {
        // Makes the transform keep a yaw first. Without this call a turn that failed to discard
        // the old value could go unnoticed.
        t.localYaw();  // known before the turn
        turn();
        // Exact equality holds because the kept value must be the same calculation on the same
        // rotation, not an approximation.
        EXPECT_EQ(t.localYaw(), m::toEulerYaw(t.localRotation())) << name;
    }
}
