/*
 * An emitter drops waypoint objects as it moves, and a follower sweeps a sphere toward the target
 * to decide where to fly. The emitter's list ties them together: emit appends to it, an expiring
 * waypoint takes itself out through its targetEmitter reference, and GetTargetPos walks it
 * backwards. Each sight test also overwrites the follower's stored hit and, if drawRayCasts is on,
 * adds strokes for drawing.
 */
#include "drone/dynamic_waypoints.h"

#include <algorithm>
#include "platform/describe.h"

using engine::Log;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The breadcrumb's renderer shows or hides the trail.
void setRendererEnabled(SceneObject& o, bool on) {
    if (auto* r = o.getComponent<engine::MeshRenderer>()) r->setEnabled(on);
}

}  // namespace

void engine::FieldCodec<engine::RaycastHit>::write(const RaycastHit& hit, Json& out) {
    json::setObject(out);
    Json& collider = json::member(out, "collider");
    if (hit.object())
        json::setString(collider, hit.object()->path());
    else
        json::setNull(collider);
    json::setValue(json::member(out, "distance"), hit.distance);
    FieldCodec<Vec3>::write(hit.point, json::member(out, "point"));
    FieldCodec<Vec3>::write(hit.normal, json::member(out, "normal"));
}

const std::vector<engine::Ref<SceneObject>>* DroneDynamicWaypointEmitter::GetWaypointList() const {
    return hasList ? &wpList : nullptr;
}

// Erasing keeps the order of the remaining entries, which the newest-first walk in GetTargetPos
// depends on. A waypoint that is not in the list changes nothing.
void DroneDynamicWaypointEmitter::DeleteWaypointFromList(SceneObject* wp) {
    auto it = std::find(wpList.begin(), wpList.end(), wp);
    if (it != wpList.end()) wpList.erase(it);
}

// Clearing drops entries that loaded data may have put in wpList. A missing prefab is only logged,
// since emit returns early without one.
void DroneDynamicWaypointEmitter::onFirstFrame() {
    if (wpPrefab.empty()) Log::error(object().name() + " does not have wpPrefab set.");
    wpList.clear();
    hasList = true;
}

void DroneDynamicWaypointEmitter::onFrame() {
    const float now = static_cast<float>(time().now());
    const Vec3 position = transform().position();
    // Despite its name, frequency is a minimum gap in game time: after a drop at 10 with 0.5 set,
    // the next needs a time above 10.5. The far negative starting values normally let the first
    // frame pass both tests.
    if (!(now > lastTimeEmitted + frequency)) return;
    // Distance counts from the emitter's own position at the last drop, without wpOffset, so a
    // target that stands still leaves no pile of waypoints.
    if (!(glm::distance(position, lastPositionEmitted) > distanceThreshold)) return;
    emit(position, now);
}

void DroneDynamicWaypointEmitter::emit(const Vec3& position, float now) {
    if (wpPrefab.empty()) return;
    SceneObject* wp = world().instantiate(wpPrefab, position + wpOffset, transform().rotation());
    if (!wp) return;
    if (auto* crumb = wp->getComponent<DroneDynamicWaypoint>()) {
        crumb->autoDelete = autoDelete;
        crumb->expiration = now + wpLifetime;
        crumb->targetEmitter = this;
    }
    setRendererEnabled(*wp, wpVisible);
    wpList.emplace_back(wp);
    // Recorded only after a successful drop, so a failed instantiate is tried again on the next
    // frame.
    lastTimeEmitted = now;
    lastPositionEmitted = position;
}

void DroneDynamicWaypointEmitter::describe(engine::Describe<DroneDynamicWaypointEmitter>& d) {
    d.field("frequency", &DroneDynamicWaypointEmitter::frequency)
        .field("distanceThreshold", &DroneDynamicWaypointEmitter::distanceThreshold)
        .field("wpVisible", &DroneDynamicWaypointEmitter::wpVisible)
        .field("autoDelete", &DroneDynamicWaypointEmitter::autoDelete)
        .field("wpLifetime", &DroneDynamicWaypointEmitter::wpLifetime)
        .field("wpPrefab", &DroneDynamicWaypointEmitter::wpPrefab)
        .field("wpOffset", &DroneDynamicWaypointEmitter::wpOffset)
        .field("wpList", &DroneDynamicWaypointEmitter::wpList)
        .field("lastTimeEmitted", &DroneDynamicWaypointEmitter::lastTimeEmitted)
        .field("lastPositionEmitted", &DroneDynamicWaypointEmitter::lastPositionEmitted)
        .handler("GetWaypointList", &DroneDynamicWaypointEmitter::GetWaypointList);
}

void DroneDynamicWaypoint::onFrame() {
    if (!autoDelete) return;
    if (!(static_cast<float>(time().now()) > expiration)) return;
    // The waypoint leaves the emitter's list before it is destroyed; if the emitter is already
    // gone, there is no list to tidy.
    if (DroneDynamicWaypointEmitter* e = targetEmitter.get()) e->DeleteWaypointFromList(&object());
    world().destroy(&object());
}

void DroneDynamicWaypoint::describe(engine::Describe<DroneDynamicWaypoint>& d) {
    d.field("autoDelete", &DroneDynamicWaypoint::autoDelete)
        .field("expiration", &DroneDynamicWaypoint::expiration)
        .field("targetEmitter", &DroneDynamicWaypoint::targetEmitter);
}

void DroneDynamicWaypointFollower::onFirstFrame() {
    if (engine::layerName(object().layer()) == "Ignore Raycast") return;
    Log::warning(
        "It is recommended that a drone that follows dynamic waypoints should be in the 'Ignore Raycast' "
        "layer, "
        "but " +
        object().name() + " is not.");
}

Vec3 DroneDynamicWaypointFollower::GetTargetPos(SceneObject* realTarget) {
    if (!realTarget) return transform().position();
    const Vec3 p = realTarget->transform().position();
    if (!TargetOccluded(p)) return p;
    auto* e = realTarget->getComponent<DroneDynamicWaypointEmitter>();
    if (!e) {
        Log::error(
            "DroneDynamicWaypointFollower.GetTargetPos():  Supplied realTarget is not a waypoint emitter.");
        return p;
    }
    const auto* list = e->GetWaypointList();
    if (!list) {
        Log::error("DroneDynamicWaypointFollower.GetTarget():  No waypoint list.");
        return p;
    }
    // The list runs oldest first, so the reverse walk meets the newest visible waypoint first.
    // With A, B and C dropped in that order and only A and B in sight, it returns B.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        SceneObject* wp = it->get();
        if (!wp) continue;
        const Vec3 q = wp->transform().position();
        if (!TargetOccluded(q)) return q;
    }
    return p;
}

// Each call replaces hitInfo, so after GetTargetPos it describes the last point tested, which may
// be a waypoint and not the target.
bool DroneDynamicWaypointFollower::TargetOccluded(const Vec3& targetPos) {
    const Vec3 from = transform().position();
    const Vec3 v = targetPos - from;
    const bool blocked = sweepHits(from, engine::math::normalizeOrZero(v), glm::length(v));
    if (drawRayCasts) recordLines(targetPos, blocked);
    return blocked;
}

bool DroneDynamicWaypointFollower::sweepHits(const Vec3& from, const Vec3& direction, float length) {
    // Reset first, so neither a miss nor the early return below leaves an earlier hit for lastHit
    // to report.
    hitInfo = engine::RaycastHit{};
    // A target on the drone itself leaves nothing in between.
    if (direction == Vec3(0)) return false;
    return engine::Physics::sphereCast(world(), from, castRadius, direction, hitInfo, length,
                                       engine::kDefaultRaycastLayers);
}

void DroneDynamicWaypointFollower::recordLines(const Vec3& targetPos, bool blocked) {
    const engine::Color color = blocked ? engine::Color(0, 1, 1, 1) : engine::Color(1, 0, 0, 1);
    const double until = time().now() + 1.0;  // strokes stay for a second
    const Vec3 reach[3] = {Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)};
    const double now = time().now();
    std::erase_if(lines_, [now](const DroneSightLine& l) { return l.until < now; });
    lines_.push_back({transform().position(), targetPos, color, until});
    // Three strokes cross at the target, each twice castRadius long, so a radius of 1 draws 2
    // units per axis and shows the sphere's size.
    for (const Vec3& axis : reach)
        lines_.push_back({targetPos - axis * castRadius, targetPos + axis * castRadius, color, until});
}

void DroneDynamicWaypointFollower::describe(engine::Describe<DroneDynamicWaypointFollower>& d) {
    d.field("castRadius", &DroneDynamicWaypointFollower::castRadius)
        .field("drawRayCasts", &DroneDynamicWaypointFollower::drawRayCasts)
        .field("hitInfo", &DroneDynamicWaypointFollower::hitInfo);
}
