#include "drone/drone_waypoint.h"

#include <algorithm>
#include <limits>

#include "drone/geometry.h"
#include "platform/describe.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

DroneWaypointScript* waypointOf(SceneObject* o) { return o ? o->getComponent<DroneWaypointScript>() : nullptr; }

float distanceTo(const Vec3& p, SceneObject* o) { return glm::distance(p, o->transform().position()); }

// The entries that are waypoints still standing, in list order: destroyed ones and objects without a
// DroneWaypointScript are no links.
std::vector<SceneObject*> liveLinks(const std::vector<engine::Ref<SceneObject>>& list) {
    std::vector<SceneObject*> live;
    live.reserve(list.size());
    for (const auto& ref : list)
        if (SceneObject* n = ref.get(); waypointOf(n)) live.push_back(n);
    return live;
}

}  // namespace

SceneObject* DroneWaypointScript::randomNeighbor(SceneObject* omit) {
    return randomNeighbor(omit, world().random());
}

SceneObject* DroneWaypointScript::randomNeighbor(SceneObject* omit, engine::Random& random) {
    std::vector<SceneObject*> working = liveLinks(waypointList);
    if (working.size() > 1 && omit) {
        auto it = std::find(working.begin(), working.end(), omit);
        if (it != working.end()) working.erase(it);
    }
    // A dead end with no links at all has nothing to draw from.
    if (working.empty()) return nullptr;
    return working[random.range(0, static_cast<int>(working.size()))];
}

// The search is the recursive depth-first visit, written with an explicit stack of contiguous frames so
// that long chains of waypoints cannot exhaust the call stack; a waypoint is marked visited with the
// number of the search, so "visited?" is one comparison instead of a set lookup. Both keep the
// recursive version's visit order and its tie rules.
SceneObject* DroneWaypointScript::NearestWaypoint(const Vec3& p) {
    struct Frame {
        DroneWaypointScript* waypoint;
        std::size_t next;
        SceneObject* best;
        float bestDistance;
    };
    const std::uint64_t search = ++searchCount_;
    thread_local std::vector<Frame> stack;
    stack.clear();
    auto visit = [&](DroneWaypointScript* w) {
        w->visitedInSearch_ = search;
        stack.push_back({w, 0, &w->object(), distanceTo(p, &w->object())});
    };
    visit(this);
    SceneObject* result = nullptr;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.waypoint->waypointList.size()) {
            SceneObject* n = f.waypoint->waypointList[f.next++].get();
            DroneWaypointScript* nw = waypointOf(n);
            if (nw && nw->visitedInSearch_ != search) visit(nw);
            continue;
        }
        result = f.best;
        stack.pop_back();
        if (stack.empty()) break;
        Frame& parent = stack.back();
        const float d = distanceTo(p, result);
        if (d < parent.bestDistance) {
            parent.best = result;
            parent.bestDistance = d;
        }
    }
    return result;
}

SceneObject* DroneWaypointScript::NearestNeighborToPoint(const Vec3& p) {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (SceneObject* n : liveLinks(waypointList)) {
        const float d = distanceTo(p, n);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

SceneObject* DroneWaypointScript::NearestConstrainedNeighborToPoint(const Vec3& p) {
    const std::vector<SceneObject*> live = liveLinks(waypointList);
    if (live.empty()) return nullptr;
    if (live.size() == 1) return live[0];
    const Vec3 here = transform().position();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (SceneObject* n : live) {
        const Vec3 c = GeometryClass::ClosestPointOnLine(here, n->transform().position(), p, true);
        const float s = glm::distance(p, c);
        if (!best || s < bestDistance) {
            best = n;
            bestDistance = s;
        }
    }
    return best;
}

void DroneWaypointScript::describe(engine::Describe<DroneWaypointScript>& d) {
    d.field("waypointList", &DroneWaypointScript::waypointList);
}
