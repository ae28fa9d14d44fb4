#pragma once
// The drone behaviour's record: its modes, its tuning, its working state and the strategies it owns,
// with the waypoint bookkeeping that patrols and constrained following call back.
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "drone/drone_contracts.h"
#include "drone/strategy_fields.h"
#include "platform/engine_fwd.h"

enum class DroneMode : std::int32_t { Maintain = 0, Hover = 1, Manual = 2, Land = 3, Patrol = 4, Follow = 5 };
enum class DroneTravelMode : std::int32_t { Direct = 0, TurnThenMove = 1, Incremental = 2 };
enum class DroneFollowMode : std::int32_t { Constrained = 0, Direct = 1 };
enum class DroneMotionMode : std::int32_t { None = 0, Sine = 1, Simple = 2 };
enum class DroneMaintainHeightMode : std::int32_t { ConstantHeight = 0, VariableHeight = 1 };
enum class FSMDroneState : std::int32_t {
    Start = 0,
    OnGround = 1,
    FreeMovement = 2,
    AdjustHeight = 3,
    AtHeight = 4,
    AdjustLateral = 5,
    AtDestination = 6,
    Landing = 7
};

std::span<const engine::EnumEntry> enumEntries(DroneMode*);
std::span<const engine::EnumEntry> enumEntries(DroneTravelMode*);
std::span<const engine::EnumEntry> enumEntries(DroneFollowMode*);
std::span<const engine::EnumEntry> enumEntries(DroneMotionMode*);
std::span<const engine::EnumEntry> enumEntries(DroneMaintainHeightMode*);
std::span<const engine::EnumEntry> enumEntries(FSMDroneState*);

template <class E>
concept DroneRecordEnum = engine::NamedEnum<E> &&
    (std::is_same_v<E, DroneMode> || std::is_same_v<E, DroneTravelMode> ||
     std::is_same_v<E, DroneFollowMode> || std::is_same_v<E, DroneMotionMode> ||
     std::is_same_v<E, DroneMaintainHeightMode> || std::is_same_v<E, FSMDroneState>);

namespace engine {

/// The drone's enumerations are 32-bit integers: a scene may give a name or any such number, and a
/// number without a name is kept, for the drone to treat as its modes' fallback.
template <DroneRecordEnum E>
struct FieldCodec<E> : PlainCodec {
    static constexpr const char* kKind = "enum";
    static void read(const Json& j, E& out, LoadContext& ctx) {
        const auto entries = enumEntries(static_cast<E*>(nullptr));
        if (json::isString(j)) {
            for (const EnumEntry& e : entries)
                if (json::toString(j) == e.name) {
                    out = static_cast<E>(e.value);
                    return;
                }
            std::string names;
            for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
            ctx.fail("expected one of " + names + " or a number");
            return;
        }
        std::int32_t value = 0;
        CodecOf<std::int32_t, E>::read(j, value, ctx);
        if (!ctx.failed()) out = static_cast<E>(value);
    }
    static void write(E v, Json& out) {
        for (const EnumEntry& e : enumEntries(static_cast<E*>(nullptr)))
            if (e.value == static_cast<std::int32_t>(v)) return json::setString(out, e.name);
        json::setInteger(out, static_cast<std::int32_t>(v));
    }
};

}  // namespace engine

class FlyingDroneScript : public engine::Behaviour {
  public:
    DroneMode userMode = DroneMode::Hover;
    DroneTravelMode userTravelMode = DroneTravelMode::Incremental;
    DroneFollowMode userFollowMode = DroneFollowMode::Constrained;
    DroneMotionMode userMotionMode = DroneMotionMode::Simple;
    DroneMaintainHeightMode userMaintainHeightMode = DroneMaintainHeightMode::ConstantHeight;
    engine::Ref<engine::SceneObject> followee;
    engine::Ref<engine::SceneObject> nextWaypoint;
    engine::Ref<engine::SceneObject> prevWaypoint;
    float forceMultiplier = 20;
    float forceFactor = 0.5f;
    float upDownFactor = 0.75f;
    float leftRightFactor = 0.5f;
    float rotateFactor = 0.1f;
    float hoverHeight = 10;
    float distTol = 1;
    float wpDistTol = 2;
    float dotTolerance = 0.998f;
    float heightAboveWaypoint = 0;
    float motionMagMax = 0.03f;
    float motionTimeIncr = 0.001f;
    float motionMagHeight = 5;
    float motionMagDelta = 0.1f;
    bool patrolNewNext = true;
    float journeyFracVert = 0;
    float journeyFracHoriz = 0;
    float journeyFracRotate = 0;
    float journeyDeltaVert = 1e-4f;
    float journeyDeltaHoriz = 1e-4f;
    float journeyDeltaRotate = 0.001f;
    engine::Vec3 smoothVelocity{0, 0, 0};
    float smoothVelocityf = 0;
    float smoothTime = 2.5f;
    float smoothTimeRotate = 2.5f;
    float smoothMaxSpeed = 10;
    float smoothMaxSpeedRotate = 1000;

    /// Constrained following: nextWaypoint becomes the graph waypoint nearest to the drone and
    /// prevWaypoint that waypoint's neighbour nearest to the drone.
    void UpdateClosestWaypoints();
    /// Patrol: a random neighbour of the waypoint just reached becomes nextWaypoint and the target.
    void RandomNextWaypoint();
    /// Zeroes the vertical, horizontal and turning journey progress.
    void ResetJourney();
    /// Creates the drone's nine strategies and starts with the direct target strategy.
    void InitializeModes();

    /// Applies userMode (and in Follow userFollowMode) when it differs from the mode in force, or always.
    void SetUserMode(bool force);
    /// Applies userTravelMode and userMotionMode when they differ from those in force, or always.
    void SetUserTravelAndMotion(bool force);
    // Each mode operation sets both curMode and userMode to its mode first.
    void SetMaintainMode();
    void SetHoverMode();
    void SetManualMode();
    void SetLandMode();
    void SetPatrolMode();
    void SetFollowMode();

    /// Runs the update of the current state.
    void FSMUpdate();
    // Entry operations set curState, then do the state's entry work.
    void EnterOnGroundState();
    void EnterFreeMovementState();
    void EnterAdjustHeightState();
    void EnterAtHeightState();
    void EnterAdjustLateralState();
    void EnterAtDestinationState();
    void EnterLandingState();
    void UpdateOnGroundState();
    void UpdateFreeMovementState();
    void UpdateAdjustHeightState();
    void UpdateAtHeightState();
    void UpdateAdjustLateralState();
    void UpdateAtDestinationState();
    void UpdateLandingState();

    /// One step of the vertical journey toward the effective target's height.
    void MoveToTargetHeight();
    bool AtTargetHeight();
    bool AtTargetLateralPos();
    bool CloseToNextWaypoint();
    bool CloseToPrevWaypoint();
    /// The random-motion magnitude from the distance to the ground.
    void AdjustMotionMag();
    /// Moves the drone by the motion strategy's offset.
    void AddRandomMotion();
    /// Follow: the raw target moves to where the followee (or its newest visible breadcrumb) now is.
    void CheckFolloweeMoved();

    void onFirstFrame() override;
    void onPhysicsStep() override;

    static void describe(engine::Describe<FlyingDroneScript>& d);

  private:
    friend struct DroneTestAccess;

    void recomputeEffectiveTarget();
    // A failed mode: Maintain, the direct target strategy, holding position.
    void fallBackToMaintain();
    // Arrival with nextWaypoint destroyed in flight: the waypoint nearest to the drone in the graph
    // still reachable from prevWaypoint takes its place and becomes the target. False when nothing
    // was lost or no graph is left to search.
    bool replaceLostNextWaypoint();
    void chooseTravelStrategy();
    void chooseMotionStrategy();
    void manualFlight();
    // The body's readings; a drone whose body is missing reads no ground below.
    bool bodyOnGround() const;
    float bodyDistanceFromGround() const;
    float bodyHeightOfGround() const;

    DroneMode curMode = DroneMode::Maintain;
    DroneTravelMode curTravelMode = DroneTravelMode::Direct;
    DroneFollowMode curFollowMode = DroneFollowMode::Constrained;
    DroneMotionMode curMotionMode = DroneMotionMode::None;
    FSMDroneState curState = FSMDroneState::Start;
    bool manualEnabled = true;
    engine::Vec3 target{0, 0, 0};
    engine::Vec3 effectiveTarget{0, 0, 0};
    float motionMag = 0;
    // The height the motion strategy added at the last step.
    float motionOffset = 0;
    engine::Ref<FlyingDroneSpecificScript> droneScr;
    engine::Ref<FlyingDroneScript> thisScript;

    // The drone's own strategies, made afresh by InitializeModes; their state is this drone's alone.
    DroneTravelDirect travelBehaviorDirect;
    DroneTravelTurnThenMove travelBehaviorTurnThenMove;
    DroneTravelIncremental travelBehaviorIncremental;
    DroneMotionSinusoidal motionBehaviorSine;
    DroneMotionSimple motionBehaviorSimple;
    DroneMotionNone motionBehaviorNone;
    DroneTargetDirect targetDirectBehavior;
    DroneTargetWaypoint targetWaypointBehavior;
    DroneTargetConstrained targetConstrainedBehavior;
    // The strategies in use, none before the first frame.
    DroneTravelStrategy* travelBehavior = nullptr;
    DroneMotionStrategy* motionBehavior = nullptr;
    DroneTargetStrategy* targetBehavior = nullptr;
};
