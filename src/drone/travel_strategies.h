/*
 * Moves and turns a drone toward its target step by step, and separately offsets a nominal
 * position up and down. BeginLateralJourney comes before the MoveToTargetLateralPos steps of a
 * journey, whose progress is kept in the drone. Of the travel classes only the turn-then-move one
 * has a field of its own, while two of the motion classes carry counters from call to call, so
 * those need one object per drone.
 */
#pragma once
// Travel strategies (how a drone crosses to its effective target) and motion strategies (the small
// vertical bobbing added every physics step).
#include <span>

#include "drone/drone_contracts.h"

class DroneTravelDirect : public DroneTravelStrategy {
  public:
    void BeginLateralJourney(FlyingDroneScript& drone) override;
    engine::Vec3 MoveToTargetLateralPos(engine::Transform& transform, const engine::Vec3& target,
                                        const engine::Vec3& eTarget, FlyingDroneScript& drone) override;
};

class DroneTravelIncremental : public DroneTravelStrategy {
  public:
    // Does nothing: the steps use smoothing velocities kept in the drone, not journey fractions.
    void BeginLateralJourney(FlyingDroneScript& drone) override;
    engine::Vec3 MoveToTargetLateralPos(engine::Transform& transform, const engine::Vec3& target,
                                        const engine::Vec3& eTarget, FlyingDroneScript& drone) override;
};

enum class MoveState { turn = 0, move = 1 };
// The pointer only selects the overload for this enum.
std::span<const engine::EnumEntry> enumEntries(MoveState*);

class DroneTravelTurnThenMove : public DroneTravelStrategy {
  public:
    void BeginLateralJourney(FlyingDroneScript& drone) override;
    // The step that finds the heading within dotTolerance neither turns nor moves; it switches to
    // `move` and resets the journey, so the crossing gets its own easing.
    engine::Vec3 MoveToTargetLateralPos(engine::Transform& transform, const engine::Vec3& target,
                                        const engine::Vec3& eTarget, FlyingDroneScript& drone) override;

    // Only BeginLateralJourney sets this back to `turn`, so it must run before each new journey.
    MoveState mvState = MoveState::turn;
};

class DroneMotionNone : public DroneMotionStrategy {
  public:
    engine::Vec3 AddRandomMotion(const engine::Vec3& nominalPos, float magnitude,
                                 float timeIncrement) override;
};

class DroneMotionSimple : public DroneMotionStrategy {
  public:
    // The direction flips after the limit is passed: with magnitude 0.1 and steps of 0.04 the
    // offset goes 0.04, 0.08, 0.12, then back to 0.08.
    engine::Vec3 AddRandomMotion(const engine::Vec3& nominalPos, float magnitude,
                                 float timeIncrement) override;

    float thisDelta = 0;
    float incrSign = 1;
};

class DroneMotionSinusoidal : public DroneMotionStrategy {
  public:
    engine::Vec3 AddRandomMotion(const engine::Vec3& nominalPos, float magnitude,
                                 float timeIncrement) override;

    float timeCounter = 0;
    float thisDelta = 0;
    float lastDelta = 0;
    // One full sine period, so subtracting it from timeCounter keeps the counter small without a
    // jump in the wave.
    float maxRadians = 6.2831855f;
};
