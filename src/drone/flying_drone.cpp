/*
 * Links the drone to scene data, keeps its waypoint bookkeeping and sets up its strategies. The
 * name tables feed enumEntries, through which the enum codec turns names into numbers and back.
 * InitializeModes aims three pointers at strategy objects stored inside the drone itself, and
 * recomputeEffectiveTarget asks the chosen target strategy to turn the raw target into the point
 * to fly at. RandomNextWaypoint moves the patrol one leg on and refreshes both targets, while
 * UpdateClosestWaypoints changes only the two waypoint references.
 */
#include "drone/flying_drone.h"

#include <array>

#include "drone/drone_waypoint.h"
#include "platform/describe.h"

using engine::EnumEntry;
using engine::SceneObject;

namespace {

// The values repeat those of DroneMode in the header, and both must change together. Reading
// matches a name exactly, so "Patrol" gives 4 and "patrol" fails; writing 4 gives "Patrol" again,
// and a value with no entry here, such as 6, is written as the bare number.
constexpr std::array<EnumEntry, 6> kDroneMode{
    {{"Maintain", 0}, {"Hover", 1}, {"Manual", 2}, {"Land", 3}, {"Patrol", 4}, {"Follow", 5}}};
constexpr std::array<EnumEntry, 3> kDroneTravelMode{{{"Direct", 0}, {"TurnThenMove", 1}, {"Incremental", 2}}};
// "Direct" is 1 here but 0 in kDroneTravelMode, so a name has meaning only together with its
// field's enum type.
constexpr std::array<EnumEntry, 2> kDroneFollowMode{{{"Constrained", 0}, {"Direct", 1}}};
constexpr std::array<EnumEntry, 3> kDroneMotionMode{{{"None", 0}, {"Sine", 1}, {"Simple", 2}}};
constexpr std::array<EnumEntry, 2> kDroneMaintainHeightMode{{{"ConstantHeight", 0}, {"VariableHeight", 1}}};
constexpr std::array<EnumEntry, 8> kFSMDroneState{{{"Start", 0},
                                                   {"OnGround", 1},
                                                   {"FreeMovement", 2},
                                                   {"AdjustHeight", 3},
                                                   {"AtHeight", 4},
                                                   {"AdjustLateral", 5},
                                                   {"AtDestination", 6},
                                                   {"Landing", 7}}};

// An empty reference and an object without the waypoint component both give null, so callers need
// a single check.
DroneWaypointScript* waypointOf(const engine::Ref<SceneObject>& o) {
    return o ? o->getComponent<DroneWaypointScript>() : nullptr;
}

}  // namespace

// The pointer only selects the overload by its type. The codec passes null, so no overload may
// read through it. The returned span views a constant with static storage and stays valid after
// the call.
std::span<const EnumEntry> enumEntries(DroneMode*) {
    return kDroneMode;
}
std::span<const EnumEntry> enumEntries(DroneTravelMode*) {
    return kDroneTravelMode;
}
std::span<const EnumEntry> enumEntries(DroneFollowMode*) {
    return kDroneFollowMode;
}
std::span<const EnumEntry> enumEntries(DroneMotionMode*) {
    return kDroneMotionMode;
}
std::span<const EnumEntry> enumEntries(DroneMaintainHeightMode*) {
    return kDroneMaintainHeightMode;
}
std::span<const EnumEntry> enumEntries(FSMDroneState*) {
    return kFSMDroneState;
}

// The present nextWaypoint serves as the way into the graph, so without one, or with an object
// that is no waypoint, both references stay as they are. target and effectiveTarget are not
// touched here.
void FlyingDroneScript::UpdateClosestWaypoints() {
    DroneWaypointScript* graph = waypointOf(nextWaypoint);
    if (!graph) return;
    const engine::Vec3 here = transform().position();
    SceneObject* n = graph->NearestWaypoint(here);
    DroneWaypointScript* nearest = n->getComponent<DroneWaypointScript>();
    // Distance is taken from the drone. With linked waypoints in a row at x = 0, 10 and 20 and the
    // drone at 12, nextWaypoint becomes the one at 10 and prevWaypoint the one at 20.
    SceneObject* p = nearest->NearestNeighborToPoint(here);
    nextWaypoint = n;
    prevWaypoint = p;
}

void FlyingDroneScript::RandomNextWaypoint() {
    DroneWaypointScript* reached = waypointOf(nextWaypoint);
    if (!reached) return;
    // Saved before prevWaypoint is overwritten, because the choice below needs the waypoint
    // visited before the reached one. On a leg from A to B, prevWaypoint is A; on arrival it
    // becomes B, and B is asked for a neighbour with A as the argument, or with null when
    // patrolNewNext is off.
    const engine::Ref<SceneObject> old = prevWaypoint;
    // This happens before the choice is known: if no neighbour comes back, prevWaypoint is the
    // reached waypoint, nextWaypoint is empty and the target keeps its old position.
    prevWaypoint = nextWaypoint;
    nextWaypoint = reached->randomNeighbor(patrolNewNext ? old.get() : nullptr);
    // A waypoint without neighbours leaves no next leg; the drone's arrival check reports it.
    if (!nextWaypoint) return;
    target = nextWaypoint->transform().position();
    recomputeEffectiveTarget();
}

// Only the progress fractions restart; the journeyDelta steps and the smoothing velocities keep
// their values.
void FlyingDroneScript::ResetJourney() {
    journeyFracVert = 0;
    journeyFracHoriz = 0;
    journeyFracRotate = 0;
}

// Assigning fresh objects wipes whatever state the strategies had gathered, and a later call also
// drops the strategies chosen since. curTravelMode, curFollowMode and curMotionMode are not
// changed here, so choosing again afterwards needs the force argument when the user's modes
// already match them.
void FlyingDroneScript::InitializeModes() {
    travelBehaviorDirect = DroneTravelDirect();
    travelBehaviorTurnThenMove = DroneTravelTurnThenMove();
    travelBehaviorIncremental = DroneTravelIncremental();
    motionBehaviorSine = DroneMotionSinusoidal();
    motionBehaviorSimple = DroneMotionSimple();
    motionBehaviorNone = DroneMotionNone();
    targetDirectBehavior = DroneTargetDirect();
    targetWaypointBehavior = DroneTargetWaypoint();
    targetConstrainedBehavior = DroneTargetConstrained();
    // These point at members of this same drone, so nothing has to free them, and they hold only
    // while the drone stays at its address. Reassigning the members above keeps their addresses,
    // so pointers set earlier do not dangle.
    travelBehavior = &travelBehaviorDirect;
    motionBehavior = &motionBehaviorNone;
    targetBehavior = &targetDirectBehavior;
}

// effectiveTarget is a stored result, so this has to run after a change of target or of
// targetBehavior. The strategy receives the drone as well, because its answer may depend on more
// than the position and the raw target.
void FlyingDroneScript::recomputeEffectiveTarget() {
    // Before the strategies exist the drone flies at its raw target, as the direct strategy would.
    effectiveTarget =
        targetBehavior ? targetBehavior->GetEffectiveTarget(transform(), target, *this) : target;
}

// Each string is the name a member is registered under, so renaming a C++ member can leave its
// string alone. Private working state, such as curState and the strategy pointers, is listed next
// to the public settings, while private helpers such as recomputeEffectiveTarget are not
// registered as handlers.
void FlyingDroneScript::describe(engine::Describe<FlyingDroneScript>& d) {
    d.field("userMode", &FlyingDroneScript::userMode)
        .field("userTravelMode", &FlyingDroneScript::userTravelMode)
        .field("userFollowMode", &FlyingDroneScript::userFollowMode)
        .field("userMotionMode", &FlyingDroneScript::userMotionMode)
        .field("userMaintainHeightMode", &FlyingDroneScript::userMaintainHeightMode)
        .field("followee", &FlyingDroneScript::followee)
        .field("nextWaypoint", &FlyingDroneScript::nextWaypoint)
        .field("prevWaypoint", &FlyingDroneScript::prevWaypoint)
        .field("forceMultiplier", &FlyingDroneScript::forceMultiplier)
        .field("forceFactor", &FlyingDroneScript::forceFactor)
        .field("upDownFactor", &FlyingDroneScript::upDownFactor)
        .field("leftRightFactor", &FlyingDroneScript::leftRightFactor)
        .field("rotateFactor", &FlyingDroneScript::rotateFactor)
        .field("hoverHeight", &FlyingDroneScript::hoverHeight)
        .field("distTol", &FlyingDroneScript::distTol)
        .field("wpDistTol", &FlyingDroneScript::wpDistTol)
        .field("dotTolerance", &FlyingDroneScript::dotTolerance)
        .field("heightAboveWaypoint", &FlyingDroneScript::heightAboveWaypoint)
        .field("motionMagMax", &FlyingDroneScript::motionMagMax)
        .field("motionTimeIncr", &FlyingDroneScript::motionTimeIncr)
        .field("motionMagHeight", &FlyingDroneScript::motionMagHeight)
        .field("motionMagDelta", &FlyingDroneScript::motionMagDelta)
        .field("patrolNewNext", &FlyingDroneScript::patrolNewNext)
        .field("journeyFracVert", &FlyingDroneScript::journeyFracVert)
        .field("journeyFracHoriz", &FlyingDroneScript::journeyFracHoriz)
        .field("journeyFracRotate", &FlyingDroneScript::journeyFracRotate)
        .field("journeyDeltaVert", &FlyingDroneScript::journeyDeltaVert)
        .field("journeyDeltaHoriz", &FlyingDroneScript::journeyDeltaHoriz)
        .field("journeyDeltaRotate", &FlyingDroneScript::journeyDeltaRotate)
        .field("smoothVelocity", &FlyingDroneScript::smoothVelocity)
        .field("smoothVelocityf", &FlyingDroneScript::smoothVelocityf)
        .field("smoothTime", &FlyingDroneScript::smoothTime)
        .field("smoothTimeRotate", &FlyingDroneScript::smoothTimeRotate)
        .field("smoothMaxSpeed", &FlyingDroneScript::smoothMaxSpeed)
        .field("smoothMaxSpeedRotate", &FlyingDroneScript::smoothMaxSpeedRotate)
        .field("curMode", &FlyingDroneScript::curMode)
        .field("curTravelMode", &FlyingDroneScript::curTravelMode)
        .field("curFollowMode", &FlyingDroneScript::curFollowMode)
        .field("curMotionMode", &FlyingDroneScript::curMotionMode)
        .field("curState", &FlyingDroneScript::curState)
        .field("manualEnabled", &FlyingDroneScript::manualEnabled)
        .field("target", &FlyingDroneScript::target)
        .field("effectiveTarget", &FlyingDroneScript::effectiveTarget)
        .field("motionMag", &FlyingDroneScript::motionMag)
        .field("motionOffset", &FlyingDroneScript::motionOffset)
        .field("droneScr", &FlyingDroneScript::droneScr)
        .field("thisScript", &FlyingDroneScript::thisScript)
        .field("travelBehaviorDirect", &FlyingDroneScript::travelBehaviorDirect)
        .field("travelBehaviorTurnThenMove", &FlyingDroneScript::travelBehaviorTurnThenMove)
        .field("travelBehaviorIncremental", &FlyingDroneScript::travelBehaviorIncremental)
        .field("motionBehaviorSine", &FlyingDroneScript::motionBehaviorSine)
        .field("motionBehaviorSimple", &FlyingDroneScript::motionBehaviorSimple)
        .field("motionBehaviorNone", &FlyingDroneScript::motionBehaviorNone)
        .field("targetDirectBehavior", &FlyingDroneScript::targetDirectBehavior)
        .field("targetWaypointBehavior", &FlyingDroneScript::targetWaypointBehavior)
        .field("targetConstrainedBehavior", &FlyingDroneScript::targetConstrainedBehavior)
        .field("travelBehavior", &FlyingDroneScript::travelBehavior)
        .field("motionBehavior", &FlyingDroneScript::motionBehavior)
        .field("targetBehavior", &FlyingDroneScript::targetBehavior)
        .handler("UpdateClosestWaypoints", &FlyingDroneScript::UpdateClosestWaypoints)
        .handler("RandomNextWaypoint", &FlyingDroneScript::RandomNextWaypoint)
        .handler("ResetJourney", &FlyingDroneScript::ResetJourney)
        .handler("InitializeModes", &FlyingDroneScript::InitializeModes)
        .handler("SetUserMode", &FlyingDroneScript::SetUserMode)
        .handler("SetUserTravelAndMotion", &FlyingDroneScript::SetUserTravelAndMotion)
        .handler("SetMaintainMode", &FlyingDroneScript::SetMaintainMode)
        .handler("SetHoverMode", &FlyingDroneScript::SetHoverMode)
        .handler("SetManualMode", &FlyingDroneScript::SetManualMode)
        .handler("SetLandMode", &FlyingDroneScript::SetLandMode)
        .handler("SetPatrolMode", &FlyingDroneScript::SetPatrolMode)
        .handler("SetFollowMode", &FlyingDroneScript::SetFollowMode)
        .handler("FSMUpdate", &FlyingDroneScript::FSMUpdate)
        .handler("EnterOnGroundState", &FlyingDroneScript::EnterOnGroundState)
        .handler("EnterFreeMovementState", &FlyingDroneScript::EnterFreeMovementState)
        .handler("EnterAdjustHeightState", &FlyingDroneScript::EnterAdjustHeightState)
        .handler("EnterAtHeightState", &FlyingDroneScript::EnterAtHeightState)
        .handler("EnterAdjustLateralState", &FlyingDroneScript::EnterAdjustLateralState)
        .handler("EnterAtDestinationState", &FlyingDroneScript::EnterAtDestinationState)
        .handler("EnterLandingState", &FlyingDroneScript::EnterLandingState)
        .handler("UpdateOnGroundState", &FlyingDroneScript::UpdateOnGroundState)
        .handler("UpdateFreeMovementState", &FlyingDroneScript::UpdateFreeMovementState)
        .handler("UpdateAdjustHeightState", &FlyingDroneScript::UpdateAdjustHeightState)
        .handler("UpdateAtHeightState", &FlyingDroneScript::UpdateAtHeightState)
        .handler("UpdateAdjustLateralState", &FlyingDroneScript::UpdateAdjustLateralState)
        .handler("UpdateAtDestinationState", &FlyingDroneScript::UpdateAtDestinationState)
        .handler("UpdateLandingState", &FlyingDroneScript::UpdateLandingState)
        .handler("MoveToTargetHeight", &FlyingDroneScript::MoveToTargetHeight)
        .handler("AtTargetHeight", &FlyingDroneScript::AtTargetHeight)
        .handler("AtTargetLateralPos", &FlyingDroneScript::AtTargetLateralPos)
        .handler("CloseToNextWaypoint", &FlyingDroneScript::CloseToNextWaypoint)
        .handler("CloseToPrevWaypoint", &FlyingDroneScript::CloseToPrevWaypoint)
        .handler("AdjustMotionMag", &FlyingDroneScript::AdjustMotionMag)
        .handler("AddRandomMotion", &FlyingDroneScript::AddRandomMotion)
        .handler("CheckFolloweeMoved", &FlyingDroneScript::CheckFolloweeMoved);
}
