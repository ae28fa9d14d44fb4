/*
 * Checks how the travel strategies move and turn a drone step by step, and how the motion
 * strategies add an offset to a height. The travel tests share a fixture with one drone at (0, 5,
 * 0), and call MoveToTargetLateralPos repeatedly, because progress is kept between calls in the
 * drone's fractions and smoothing velocities and, for turn-then-move, in the strategy's mvState.
 * BeginLateralJourney starts a leg and resets part of that state. The motion tests need no world:
 * they feed one strategy object the same position again and again, since its state lives in the
 * object itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drone/geometry.h"
#include "drone/travel_strategies.h"
#include "support/drone_fixture.h"

using engine::Vec3;
using testing_support::DroneWorld;

namespace {

class Travel : public ::testing::Test {
  protected:
    Travel() : drone(w.drone(Vec3(0, 5, 0))), xform(drone->transform()) {}
    float yaw() const { return xform.localEulerAngles().y; }
    // Declaration order matters here: members are built in this order, and drone comes from w,
    // then xform from drone. Moving w below them would use it before it exists.
    DroneWorld w;
    FlyingDroneScript* drone;
    engine::Transform& xform;
};

// Strictly between a and b on the segment joining them.
bool strictlyBetween(const Vec3& p, const Vec3& a, const Vec3& b) {
    // t tells where p projects on the line, 0 at a and 1 at b; the distance check then rejects a
    // point that projects inside but lies off the line. a and b must differ, or this divides by
    // zero.
    const float t = glm::dot(p - a, b - a) / glm::dot(b - a, b - a);
    return t > 0 && t < 1 && glm::distance(a + (b - a) * t, p) < 1e-4f;
}

}  // namespace

TEST_F(Travel, DirectStepsLandBetweenThenExactlyOnTheTarget) {
    DroneTravelDirect s;
    // A leftover fraction of 0.5 shows that starting a journey sets it back to zero.
    drone->journeyFracHoriz = 0.5f;
    drone->journeyDeltaHoriz = 0.1f;
    s.BeginLateralJourney(*drone);
    EXPECT_EQ(drone->journeyFracHoriz, 0.0f);
    const Vec3 eTarget(10, 8, 0);
    // Nine steps of 0.1 leave the fraction below 1, so each must stop short of the target; the
    // exact comparison waits until the two further steps below.
    for (int i = 0; i < 9; ++i) {
        const Vec3 before = xform.position();
        const Vec3 got = s.MoveToTargetLateralPos(xform, Vec3(10, 8, 0), eTarget, *drone);
        EXPECT_EQ(got, xform.position());
        EXPECT_TRUE(strictlyBetween(got, before, eTarget)) << "step " << i;
    }
    s.MoveToTargetLateralPos(xform, eTarget, eTarget, *drone);  // the fraction reaches 1 here
    s.MoveToTargetLateralPos(xform, eTarget, eTarget, *drone);
    EXPECT_EQ(xform.position(), eTarget);
}

TEST_F(Travel, DirectTurnsOnlyTheYawTowardTheRawTarget) {
    DroneTravelDirect s;
    xform.setLocalEulerAngles(Vec3(10, 0, 5));
    drone->journeyDeltaRotate = 0.5f;  // the second step completes the turn
    const Vec3 rawTarget(50, 40, 0);   // due +x and far above
    s.BeginLateralJourney(*drone);
    // The effective target lies straight ahead, where a turn toward it would leave the yaw at 0,
    // so the 90 degrees can only come from the raw target. Pitch 10 and roll 5 must survive both
    // steps.
    s.MoveToTargetLateralPos(xform, rawTarget, Vec3(0, 5, 10), *drone);
    EXPECT_NEAR(yaw(), 90.0f * GeometryClass::MapToCurve(0.5f), 1e-3f);
    s.MoveToTargetLateralPos(xform, rawTarget, Vec3(0, 5, 10), *drone);
    const Vec3 e = xform.localEulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
    EXPECT_NEAR(e.x, 10.0f, 1e-2f);
    EXPECT_NEAR(e.z, 5.0f, 1e-2f);
}

TEST_F(Travel, TurnThenMoveAlreadyAlignedOnlySwitchesToMoveFirst) {
    DroneTravelTurnThenMove s;
    drone->journeyDeltaHoriz = 0.1f;
    const Vec3 target(0, 5, 20);  // straight ahead
    s.BeginLateralJourney(*drone);
    // Set after BeginLateralJourney, so the zero found below must come from the switch to move and
    // not from the start of the journey.
    drone->journeyFracRotate = 0.4f;
    EXPECT_EQ(s.MoveToTargetLateralPos(xform, target, target, *drone), Vec3(0, 5, 0));
    EXPECT_EQ(s.mvState, MoveState::move);
    EXPECT_EQ(drone->journeyFracRotate, 0.0f) << "switching to move resets the journey";
    const Vec3 moved = s.MoveToTargetLateralPos(xform, target, target, *drone);
    EXPECT_TRUE(strictlyBetween(moved, Vec3(0, 5, 0), target));
    EXPECT_NEAR(drone->journeyFracHoriz, 0.1f, 1e-6f);
}

TEST_F(Travel, TurnThenMoveTurnsInPlaceUntilFacingThenMoves) {
    DroneTravelTurnThenMove s;
    drone->journeyDeltaRotate = 0.05f;
    const Vec3 target(-20, 5, 0);  // 90 degrees to the left
    s.BeginLateralJourney(*drone);
    int turns = 0;
    // The cap of 100 ends the loop if the drone never comes to face the target; the state check
    // after it then fails.
    while (s.mvState == MoveState::turn && turns < 100) {
        const float before = yaw();
        s.MoveToTargetLateralPos(xform, target, target, *drone);
        ASSERT_EQ(xform.position(), Vec3(0, 5, 0)) << "turning never moves the drone";
        // The call that switches to move need not turn the drone, so a changed yaw is demanded
        // only while the state is still turn.
        if (s.mvState == MoveState::turn) {
            EXPECT_NE(yaw(), before);
        }
        ++turns;
    }
    EXPECT_EQ(s.mvState, MoveState::move);
    EXPECT_GE(GeometryClass::DotToTarget2D(xform, target), drone->dotTolerance);
    const float facing = yaw();
    s.MoveToTargetLateralPos(xform, target, target, *drone);
    EXPECT_LT(xform.position().x, 0.0f);
    EXPECT_EQ(yaw(), facing) << "moving never turns the drone";
    // A new journey goes back to turning first, although the drone already faces this target.
    s.BeginLateralJourney(*drone);
    EXPECT_EQ(s.mvState, MoveState::turn);
}

TEST_F(Travel, IncrementalSmoothsTowardTheTargetAndKeepsItsSpeedAcrossLegs) {
    DroneTravelIncremental s;
    const Vec3 first(30, 5, 0);
    s.BeginLateralJourney(*drone);
    float lastX = 0;
    for (int i = 0; i < 100; ++i) {
        s.MoveToTargetLateralPos(xform, first, first, *drone);
        // Smoothing has to gain ground on each of the 100 steps without overshooting x = 30.
        ASSERT_GT(xform.position().x, lastX);
        ASSERT_LE(xform.position().x, 30.0f);
        lastX = xform.position().x;
    }
    const Vec3 carried = drone->smoothVelocity;
    EXPECT_GT(carried.x, 0.0f);
    s.BeginLateralJourney(*drone);
    EXPECT_EQ(drone->smoothVelocity, carried) << "a new leg starts with the speed of the last one";
    EXPECT_GT(drone->smoothVelocityf, 0.0f) << "turning toward +x from +z";
    EXPECT_GT(yaw(), 0.0f);
    EXPECT_LT(yaw(), 90.0f);
}

TEST_F(Travel, IncrementalTurnsTheShortWayRound) {
    DroneTravelIncremental s;
    xform.setLocalEulerAngles(Vec3(0, 350, 0));
    const Vec3 target(std::sin(20 * engine::math::kDeg2Rad) * 50, 5,
                      std::cos(20 * engine::math::kDeg2Rad) * 50);
    // From yaw 350 to 20 is 30 degrees up through 0, or 330 down. Passing the drone's own position
    // as effective target gives it nowhere to go, so the bearing stays at 20, and a positive
    // turning speed confirms the direction.
    for (int i = 0; i < 20; ++i) s.MoveToTargetLateralPos(xform, target, xform.position(), *drone);
    const float y = yaw();
    EXPECT_TRUE(y > 350.0f || y < 20.0f) << "yaw " << y;
    EXPECT_GT(drone->smoothVelocityf, 0.0f);
}

TEST(DroneMotion, NoneReturnsItsInput) {
    DroneMotionNone s;
    EXPECT_EQ(s.AddRandomMotion(Vec3(1, 2, 3), 5, 0.1f), Vec3(1, 2, 3));
}

// The direction flips once the offset is past the magnitude, not on reaching it. With magnitude 0
// the offset therefore still takes one step out on either side and crosses 0 in between.
TEST(DroneMotion, SimpleWithZeroMagnitudeAddsAFourStepCycle) {
    DroneMotionSimple s;
    const float expected[] = {0.001f, 0, -0.001f, 0, 0.001f, 0, -0.001f, 0};
    for (float e : expected) EXPECT_NEAR(s.AddRandomMotion(Vec3(0, 10, 0), 0, 0.001f).y - 10, e, 1e-6f);
}

TEST(DroneMotion, SimpleRampsPastTheMagnitudeAndBack) {
    DroneMotionSimple s;
    std::vector<float> deltas;
    for (int i = 0; i < 12; ++i) deltas.push_back(s.AddRandomMotion(Vec3(0), 0.25f, 0.1f).y);
    // 0.3 is the first value past 0.25, so the ramp turns there, and at -0.3 below; a full cycle
    // takes 12 steps.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.2f, 0.1f, 0.0f, -0.1f, -0.2f, -0.3f, -0.2f, -0.1f, 0.0f};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(deltas[i], expected[i], 1e-5f) << "step " << i;
}

TEST(DroneMotion, SinusoidalWithZeroMagnitudeAddsNothing) {
    DroneMotionSinusoidal s;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(s.AddRandomMotion(Vec3(0, 3, 0), 0, 0.001f), Vec3(0, 3, 0));
}

TEST(DroneMotion, SinusoidalSubtractsTheLastDisplacementAndWrapsOnlyAbovePeriod) {
    DroneMotionSinusoidal s;
    // A short period makes the counter wrap within a few steps.
    s.maxRadians = 1.0f;
    // A step adds the magnitude times the sine of the counter, less the previous result, and then
    // moves the counter on. The third step uses counter 1: 1.682942 - 0.958851 = 0.724091, after
    // which 1.5 is above the period and wraps to 0.5.
    struct Step {
        float added, counterAfter;
    };
    // Magnitude 2, counter steps of 0.5 wrapped only above 1: the counter runs 0, 0.5, 1, 0.5, 1, 0.5.
    const Step steps[] = {
        {0.0f, 0.5f},        // 2 sin 0 - 0
        {0.958851f, 1.0f},   // 2 sin 0.5 - 0; a counter equal to the period is kept
        {0.724091f, 0.5f},   // 2 sin 1 - 0.958851
        {0.234760f, 1.0f},   // 2 sin 0.5 - 0.724091
        {1.448182f, 0.5f},   // 2 sin 1 - 0.234760
        {-0.489331f, 1.0f},  // 2 sin 0.5 - 1.448182
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Vec3 got = s.AddRandomMotion(Vec3(4, 1, 4), 2.0f, 0.5f);
        EXPECT_NEAR(got.y - 1.0f, steps[i].added, 1e-5f) << "step " << i;
        EXPECT_EQ(got.x, 4.0f);
        EXPECT_EQ(got.z, 4.0f);
        EXPECT_NEAR(s.lastDelta, steps[i].added, 1e-5f) << "the displacement just applied, not the sine";
        EXPECT_EQ(s.timeCounter, steps[i].counterAfter) << "step " << i;
    }
}
