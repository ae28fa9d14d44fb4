// The drone's state machine: set-up, the per-step cycle, the modes, the states and manual flight.
#include <algorithm>
#include <cmath>
#include <limits>

#include "drone/drone_waypoint.h"
#include "drone/dynamic_waypoints.h"
#include "drone/flying_drone.h"
#include "drone/geometry.h"
#include "platform/input.h"

using engine::Log;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The same value a body reports when its ray hits nothing, so callers need one test for both
// cases.
constexpr float kNoGround = std::numeric_limits<float>::infinity();

// Null for an empty reference as well as for an object without the component; callers treat both
// as a missing waypoint.
DroneWaypointScript* waypointOf(const engine::Ref<SceneObject>& o) {
    return o ? o->getComponent<DroneWaypointScript>() : nullptr;
}

// Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
float horizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void reportMissingWaypoint() {
    Log::error("Error:  nextWaypoint must be set in the Inspector.");
}

}  // namespace

// The strategies are chosen before the first mode is forced, because a mode may enter a lateral
// journey immediately, as Follow does, and that journey starts through the travel strategy.
void FlyingDroneScript::onFirstFrame() {
    droneScr = getComponent<FlyingDroneSpecificScript>();
    thisScript = this;
    if (!droneScr)
        Log::error("FlyingDroneScript: " + object().name() + " has no drone body; it reads no ground below.");
    InitializeModes();
    chooseTravelStrategy();
    chooseMotionStrategy();
    SetUserMode(true);
    invokeRepeating("CheckFolloweeMoved", 0.5f, 1.0f);
}

// The order matters: the state moves the drone first, then the hover magnitude is computed, then
// the hover offset that uses it is applied. A mode requested through userMode is taken up last and
// first acts in the next step's state update.
void FlyingDroneScript::onPhysicsStep() {
    FSMUpdate();
    AdjustMotionMag();
    AddRandomMotion();
    SetUserMode(false);
}

// Compares the requested userMode with the running curMode. The mode setters write both, so a mode
// set through them is not entered a second time here, while a bare write to userMode, say Land
// during Hover, is picked up once. With force the mode is entered even when the two agree.
void FlyingDroneScript::SetUserMode(bool force) {
    if (force || userMode != curMode) {
        switch (userMode) {
            case DroneMode::Hover:
                SetHoverMode();
                break;
            case DroneMode::Manual:
                SetManualMode();
                break;
            case DroneMode::Land:
                SetLandMode();
                break;
            case DroneMode::Patrol:
                SetPatrolMode();
                break;
            case DroneMode::Follow:
                SetFollowMode();
                break;
            default:
                SetMaintainMode();
                break;
        }
    }
    // A failed mode has turned userMode into Maintain by now, so only a running Follow gets here.
    if (userMode != DroneMode::Follow || !(force || userFollowMode != curFollowMode)) return;
    if (userFollowMode == DroneFollowMode::Constrained) {
        targetBehavior = &targetConstrainedBehavior;
        curFollowMode = DroneFollowMode::Constrained;
    } else {
        targetBehavior = &targetDirectBehavior;
        curFollowMode = DroneFollowMode::Direct;
    }
}

// EnterAtDestinationState calls this without force, so a changed travel mode takes effect there
// between journeys rather than in the middle of one.
void FlyingDroneScript::SetUserTravelAndMotion(bool force) {
    if (force || userTravelMode != curTravelMode) chooseTravelStrategy();
    if (force || userMotionMode != curMotionMode) chooseMotionStrategy();
}

void FlyingDroneScript::chooseTravelStrategy() {
    switch (userTravelMode) {
        case DroneTravelMode::Incremental:
            travelBehavior = &travelBehaviorIncremental;
            break;
        case DroneTravelMode::TurnThenMove:
            travelBehavior = &travelBehaviorTurnThenMove;
            break;
        default:
            travelBehavior = &travelBehaviorDirect;
            break;
    }
    // Records what was really chosen: a value without a case runs as Direct and is stored as
    // Direct, not as the raw request.
    curTravelMode = travelBehavior == &travelBehaviorDirect ? DroneTravelMode::Direct : userTravelMode;
}

void FlyingDroneScript::chooseMotionStrategy() {
    switch (userMotionMode) {
        case DroneMotionMode::Simple:
            motionBehavior = &motionBehaviorSimple;
            break;
        case DroneMotionMode::Sine:
            motionBehavior = &motionBehaviorSine;
            break;
        default:
            motionBehavior = &motionBehaviorNone;
            break;
    }
    curMotionMode = motionBehavior == &motionBehaviorNone ? DroneMotionMode::None : userMotionMode;
}

void FlyingDroneScript::SetMaintainMode() {
    // Writing userMode as well makes a fallback last. Otherwise SetUserMode at the end of the step
    // would still see the failed request differ from curMode and retry it every step.
    curMode = userMode = DroneMode::Maintain;
    targetBehavior = &targetDirectBehavior;
    EnterAtDestinationState();
}

void FlyingDroneScript::fallBackToMaintain() {
    SetMaintainMode();
}

void FlyingDroneScript::SetHoverMode() {
    curMode = userMode = DroneMode::Hover;
    targetBehavior = &targetDirectBehavior;
    const Vec3 p = transform().position();
    // Straight above or below the drone: from (2, 7, 4) with hoverHeight 5 the target is (2, 5,
    // 4). hoverHeight is a world height, not a clearance over the ground.
    target = Vec3(p.x, hoverHeight, p.z);
    recomputeEffectiveTarget();
    EnterAdjustHeightState();
}

void FlyingDroneScript::SetManualMode() {
    curMode = userMode = DroneMode::Manual;
    targetBehavior = &targetDirectBehavior;
    EnterFreeMovementState();
}

void FlyingDroneScript::SetLandMode() {
    curMode = userMode = DroneMode::Land;
    targetBehavior = &targetDirectBehavior;
    const float ground = bodyHeightOfGround();
    // With no ground below there is no height to sink to; the drone holds where it is instead.
    if (!std::isfinite(ground)) {
        Log::warning("FlyingDroneScript: " + object().name() + " finds no ground below to land on.");
        fallBackToMaintain();
        return;
    }
    const Vec3 p = transform().position();
    // The target lies at the height of the ground, but UpdateLandingState ends the descent on
    // contact, which can come while the pivot is still higher.
    target = Vec3(p.x, ground, p.z);
    recomputeEffectiveTarget();
    EnterLandingState();
}

void FlyingDroneScript::SetPatrolMode() {
    curMode = userMode = DroneMode::Patrol;
    // Whatever waypoint is set serves as the entrance to its graph; the nearest one found from
    // there becomes the first stop.
    DroneWaypointScript* graph = waypointOf(nextWaypoint);
    if (!graph) {
        reportMissingWaypoint();
        fallBackToMaintain();
        return;
    }
    targetBehavior = &targetWaypointBehavior;
    // The strategy must be in place before this call, and its set-up runs before nextWaypoint is
    // replaced by the nearest one.
    targetBehavior->DroneTargetInit(*this);
    SceneObject* nearest = graph->NearestWaypoint(transform().position());
    // Without a result the configured waypoint stays, so the next line still has an object to
    // read.
    if (nearest) nextWaypoint = nearest;
    target = nextWaypoint->transform().position();
    recomputeEffectiveTarget();
    EnterAdjustHeightState();
}

void FlyingDroneScript::SetFollowMode() {
    curMode = userMode = DroneMode::Follow;
    // The cast to the shared base gives the conditional one type for both branches.
    targetBehavior = userFollowMode == DroneFollowMode::Constrained
                         ? static_cast<DroneTargetStrategy*>(&targetConstrainedBehavior)
                         : &targetDirectBehavior;
    if (!followee) {
        Log::error("ERROR:  Followee needs to be set in the inspector.");
        fallBackToMaintain();
        return;
    }
    if (curFollowMode == DroneFollowMode::Constrained && !waypointOf(nextWaypoint)) {
        reportMissingWaypoint();
        fallBackToMaintain();
        return;
    }
    targetBehavior->DroneTargetInit(*this);
    const Vec3 f = followee->transform().position();
    // Keeps the drone's own height, so unlike Patrol, which adjusts its height first, Follow
    // starts with the lateral journey.
    target = Vec3(f.x, transform().position().y, f.z);
    recomputeEffectiveTarget();
    EnterAdjustLateralState();
}

// Runs one state's update per physics step. A state entered during that update gets its own first
// update in the next step.
void FlyingDroneScript::FSMUpdate() {
    switch (curState) {
        case FSMDroneState::OnGround:
            UpdateOnGroundState();
            break;
        case FSMDroneState::FreeMovement:
            UpdateFreeMovementState();
            break;
        case FSMDroneState::AdjustHeight:
            UpdateAdjustHeightState();
            break;
        case FSMDroneState::AtHeight:
            UpdateAtHeightState();
            break;
        case FSMDroneState::AdjustLateral:
            UpdateAdjustLateralState();
            break;
        case FSMDroneState::AtDestination:
            UpdateAtDestinationState();
            break;
        case FSMDroneState::Landing:
            UpdateLandingState();
            break;
        // Start, and a state number without a name, settle where the drone is.
        default:
            EnterAtDestinationState();
            break;
    }
}

void FlyingDroneScript::EnterOnGroundState() {
    curState = FSMDroneState::OnGround;
    ResetJourney();
}

void FlyingDroneScript::EnterFreeMovementState() {
    curState = FSMDroneState::FreeMovement;
}

void FlyingDroneScript::EnterAdjustHeightState() {
    curState = FSMDroneState::AdjustHeight;
    ResetJourney();
}

void FlyingDroneScript::EnterAtHeightState() {
    curState = FSMDroneState::AtHeight;
}

void FlyingDroneScript::EnterAdjustLateralState() {
    curState = FSMDroneState::AdjustLateral;
    if (travelBehavior) travelBehavior->BeginLateralJourney(*this);
}

// The junction where each mode decides what follows an arrival. Maintain, Manual and Land stay
// here, Hover goes back to correcting its height, Patrol moves on to another waypoint, and Follow
// sets off again if its target is still out of reach.
void FlyingDroneScript::EnterAtDestinationState() {
    curState = FSMDroneState::AtDestination;
    SetUserTravelAndMotion(false);
    switch (curMode) {
        case DroneMode::Maintain:
            return;
        case DroneMode::Hover:
            // Closes Hover's loop of AdjustHeight, AtHeight and back, so a drone pushed off its
            // height keeps being returned to it.
            recomputeEffectiveTarget();
            EnterAdjustHeightState();
            return;
        case DroneMode::Patrol:
        case DroneMode::Follow:
            break;
        default:
            return;
    }
    // Repaired before the waypoint check below, which would otherwise drop the drone into Maintain
    // although its graph still offers a replacement.
    if (replaceLostNextWaypoint()) {
        EnterAdjustLateralState();
        return;
    }
    if (!waypointOf(nextWaypoint)) {
        reportMissingWaypoint();
        fallBackToMaintain();
        return;
    }
    if (curMode == DroneMode::Patrol) {
        targetBehavior->AdvanceWaypoints(nextWaypoint.get(), target, *this);
        EnterAdjustLateralState();
        return;
    }
    if (CloseToNextWaypoint()) {
        targetBehavior->AdvanceWaypoints(nextWaypoint.get(), target, *this);
        recomputeEffectiveTarget();
    }
    // Reads prevWaypoint after the advance above may have changed it, so both advances can happen
    // in one arrival.
    if (CloseToPrevWaypoint()) {
        targetBehavior->AdvanceWaypoints(prevWaypoint.get(), target, *this);
        recomputeEffectiveTarget();
    }
    // Judged against the refreshed effective target. A drone already within tolerance waits in
    // this state, where UpdateAtDestinationState sets off once the target moves away.
    if (!AtTargetLateralPos()) EnterAdjustLateralState();
}

// Uses the previous waypoint as the way back into the graph when the next one is lost. False means
// nothing was replaced, either because nothing was lost or because no previous waypoint remains.
bool FlyingDroneScript::replaceLostNextWaypoint() {
    if (!nextWaypoint.lost()) return false;
    DroneWaypointScript* anchor = waypointOf(prevWaypoint);
    if (!anchor) return false;
    const Vec3 here = transform().position();
    nextWaypoint = anchor->NearestWaypoint(here);
    // Follow keeps its target on the followee and has the strategy prepare the waypoint fields
    // anew; Patrol aims at the replacement itself.
    if (curMode == DroneMode::Follow) {
        targetBehavior->DroneTargetInit(*this);
    } else {
        target = nextWaypoint->transform().position();
    }
    recomputeEffectiveTarget();
    return true;
}

void FlyingDroneScript::EnterLandingState() {
    curState = FSMDroneState::Landing;
    ResetJourney();
}

// If contact is lost after landing, the drone goes on moving toward its target height. Any mode
// but Maintain and Land takes it off the ground.
void FlyingDroneScript::UpdateOnGroundState() {
    if (!bodyOnGround()) MoveToTargetHeight();
    if (curMode != DroneMode::Maintain && curMode != DroneMode::Land) EnterAdjustHeightState();
}

void FlyingDroneScript::UpdateFreeMovementState() {
    manualFlight();
}

// Moves before testing, so the state ends in the same step that brings the drone within distTol.
void FlyingDroneScript::UpdateAdjustHeightState() {
    MoveToTargetHeight();
    if (AtTargetHeight()) EnterAtHeightState();
}

void FlyingDroneScript::UpdateAtHeightState() {
    if (curMode == DroneMode::Manual || curMode == DroneMode::Patrol || curMode == DroneMode::Follow)
        EnterAdjustLateralState();
    else
        EnterAtDestinationState();
}

// Arrival is tested before moving, so the arriving step leaves the position alone. Without a
// travel strategy the drone waits in this state.
void FlyingDroneScript::UpdateAdjustLateralState() {
    if (AtTargetLateralPos()) {
        EnterAtDestinationState();
        return;
    }
    if (!travelBehavior) return;
    const Vec3 p = travelBehavior->MoveToTargetLateralPos(transform(), target, effectiveTarget, *this);
    transform().setPosition(p);
}

// Notices a target that moved after arrival, which is how Follow reacts to CheckFolloweeMoved.
// Maintain stays put even when it is off its target.
void FlyingDroneScript::UpdateAtDestinationState() {
    if (AtTargetLateralPos()) return;
    if (curMode == DroneMode::Manual || curMode == DroneMode::Land || curMode == DroneMode::Patrol ||
        curMode == DroneMode::Follow)
        EnterAdjustLateralState();
}

void FlyingDroneScript::UpdateLandingState() {
    if (bodyOnGround()) {
        EnterOnGroundState();
        return;
    }
    MoveToTargetHeight();
}

// Interpolates from the current height, not from the height at the start, so each step closes a
// share of what is left. If MapToCurve gives 0.1 and then 0.2, a gap of 10 shrinks to 9 and then
// to 7.2. x and z are kept.
void FlyingDroneScript::MoveToTargetHeight() {
    journeyFracVert += journeyDeltaVert;
    const Vec3 p = transform().position();
    const Vec3 goal(p.x, effectiveTarget.y, p.z);
    transform().setPosition(engine::math::lerp(p, goal, GeometryClass::MapToCurve(journeyFracVert)));
}

bool FlyingDroneScript::AtTargetHeight() {
    return std::abs(transform().position().y - effectiveTarget.y) < distTol;
}

// Measured to effectiveTarget, so a changed target has no effect here until it is recomputed.
// Height plays no part.
bool FlyingDroneScript::AtTargetLateralPos() {
    return horizontalDistance(transform().position(), effectiveTarget) < distTol;
}

bool FlyingDroneScript::CloseToNextWaypoint() {
    // No waypoint to measure against is never close.
    return nextWaypoint &&
           horizontalDistance(transform().position(), nextWaypoint->transform().position()) < wpDistTol;
}

bool FlyingDroneScript::CloseToPrevWaypoint() {
    return prevWaypoint &&
           horizontalDistance(transform().position(), prevWaypoint->transform().position()) < wpDistTol;
}

void FlyingDroneScript::AdjustMotionMag() {
    float share = bodyDistanceFromGround() / motionMagHeight;
    // 0 / 0 and infinity / infinity give no share rather than a NaN that would reach the position.
    if (std::isnan(share)) share = 0;
    // With motionMagHeight 10 and motionMagMax 0.5, a distance of 4 gives 0.2, and anything from
    // 10 up gives 0.5. An infinite distance, meaning no ground, gives the full magnitude.
    const float m = motionMagMax * std::clamp(share, 0.0f, 1.0f);
    // Near the ground the magnitude drops straight to zero instead of fading through tiny
    // movements.
    motionMag = m < motionMagDelta ? 0 : m;
}

void FlyingDroneScript::AddRandomMotion() {
    if (!motionBehavior) return;
    // The strategy's offset is taken from the position without the last step's offset, so the drone
    // bobs about where its flight put it instead of climbing by the sum of every offset.
    const Vec3 nominal = transform().position() - Vec3(0, motionOffset, 0);
    const Vec3 moved = motionBehavior->AddRandomMotion(nominal, motionMag, motionTimeIncr);
    // At height 5.2 with a last offset of 0.2, the nominal height is 5.0; a result of 5.1 stores
    // 0.1. Only y is remembered, so a strategy that also shifted x or z would make the drone
    // drift.
    motionOffset = moved.y - nominal.y;
    transform().setPosition(moved);
}

void FlyingDroneScript::CheckFolloweeMoved() {
    if (curMode != DroneMode::Follow) return;
    // A followee destroyed meanwhile leaves the last target standing.
    if (!followee) return;
    auto* follower = getComponent<DroneDynamicWaypointFollower>();
    // A follower component on the drone may supply the point to aim for; without one it is the
    // followee's own position.
    target = follower ? follower->GetTargetPos(followee.get()) : followee->transform().position();
    // Overrides the height from either source with the drone's current one, so only the followee's
    // lateral movement counts.
    if (userMaintainHeightMode == DroneMaintainHeightMode::ConstantHeight)
        target.y = transform().position().y;
    // Needed because the arrival tests read effectiveTarget, not target.
    recomputeEffectiveTarget();
}

void FlyingDroneScript::manualFlight() {
    if (!manualEnabled) return;
    auto* body = getComponent<engine::RigidBody>();
    if (!body) {
        Log::error("FlyingDroneScript: " + object().name() + " has no RigidBody to fly by hand.");
        // Cleared so that the error is logged once: later manual steps return at the top until
        // something enables manual flight again.
        manualEnabled = false;
        fallBackToMaintain();
        return;
    }
    engine::World& w = world();
    const float r = input::axis(w, "DroneRotate");
    const float f = input::axis(w, "DroneForwardBack");
    const float u = input::axis(w, "DroneUpDown");
    const float s = input::axis(w, "DroneRightLeft");
    const float b = input::axis(w, "DroneForce");
    // The force axis adds to a base of 1, so the other axes work without it. With forceMultiplier
    // 10 and forceFactor 2, an axis value of 0 gives 10 and 0.5 gives 20.
    const float k = forceMultiplier * (forceFactor * b + 1);
    const engine::Transform& t = transform();
    // Forces act along the drone's own axes, so a tilted drone also moves sideways when it climbs.
    body->addForce(t.forward() * (f * k));
    body->addForce(t.up() * (u * k * upDownFactor));
    body->addForce(t.right() * (s * k * leftRightFactor));
    body->addTorque(t.up() * (r * k * rotateFactor));
}

// Without a body the drone never counts as being on the ground.
bool FlyingDroneScript::bodyOnGround() const {
    return droneScr && droneScr->OnGround();
}

// The infinity for a missing body makes AdjustMotionMag use the full hover magnitude.
float FlyingDroneScript::bodyDistanceFromGround() const {
    return droneScr ? droneScr->DistanceFromGround() : kNoGround;
}

// SetLandMode tests this value for being finite, so a drone without a body refuses to land and
// holds its place.
float FlyingDroneScript::bodyHeightOfGround() const {
    return droneScr ? droneScr->HeightOfGround() : kNoGround;
}
