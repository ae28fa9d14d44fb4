#include "drone/drone_waypoint.h"

#include <algorithm>
#include <limits>

#include "drone/geometry.h"
#include "platform/describe.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

DroneWaypointScript* waypointOf(SceneObject* o) {
    return o ? o->getComponent<DroneWaypointScript>() : nullptr;
}

float distanceTo(const Vec3& p, SceneObject* o) {
    return glm::distance(p, o->transform().position());
}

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

// NearestWaypoint searches a flat index of the graph: per waypoint its position and its links as
// numbers into the same array, with a copy of its list to see whether the list has changed since. A
// waypoint made or destroyed anywhere starts a new index; a list that no longer matches its copy
// rebuilds it at once. Positions are read again whenever a waypoint's transform has moved.
struct WaypointIndex {
    struct Node {
        DroneWaypointScript* waypoint;
        const engine::Transform* transform;
        std::uint64_t version;
        Vec3 position;
        std::uint32_t firstLink, linkCount;  // into links: the list's live waypoints, in list order
        std::uint32_t firstRef, refCount;    // into refs: the list as it was read
        std::uint64_t visited;               // the number of the last search that visited it
    };
    std::vector<Node> nodes;
    std::vector<std::uint32_t> links;
    std::vector<engine::Ref<SceneObject>> refs;
    std::uint64_t build = 0;
    std::uint64_t graphEpoch = 0;
    std::uint64_t searches = 0;

    inline static std::uint64_t changes = 1;  // bumped when a waypoint is made or destroyed
    inline static std::uint64_t builds = 0;

    static WaypointIndex& instance() {
        thread_local WaypointIndex index;
        return index;
    }

    void reset() {
        nodes.clear();
        links.clear();
        refs.clear();
        build = ++builds;
        graphEpoch = changes;
    }

    bool holds(const DroneWaypointScript& w) const { return w.indexBuild_ == build; }

    // Adds w and every waypoint reachable from it that the index does not hold yet.
    void add(DroneWaypointScript& start) {
        std::vector<DroneWaypointScript*> pending;
        auto slotOf = [&](DroneWaypointScript& w) {
            if (!holds(w)) {
                w.indexBuild_ = build;
                w.indexSlot_ = static_cast<std::uint32_t>(nodes.size());
                nodes.push_back({&w, &w.transform(), 0, Vec3(0), 0, 0, 0, 0, 0});
                pending.push_back(&w);
            }
            return w.indexSlot_;
        };
        slotOf(start);
        while (!pending.empty()) {
            DroneWaypointScript& w = *pending.back();
            pending.pop_back();
            const std::uint32_t firstRef = static_cast<std::uint32_t>(refs.size());
            std::vector<std::uint32_t> own;
            for (const auto& ref : w.waypointList) {
                refs.push_back(ref);
                if (DroneWaypointScript* n = waypointOf(ref.get())) own.push_back(slotOf(*n));
            }
            Node& node = nodes[w.indexSlot_];
            node.firstRef = firstRef;
            node.refCount = static_cast<std::uint32_t>(w.waypointList.size());
            node.firstLink = static_cast<std::uint32_t>(links.size());
            node.linkCount = static_cast<std::uint32_t>(own.size());
            node.version = w.transform().version();
            node.position = w.transform().position();
            links.insert(links.end(), own.begin(), own.end());
        }
    }

    // False when the waypoint's list is not the one the index read; refreshes a moved position.
    bool current(Node& node) {
        const auto& list = node.waypoint->waypointList;
        if (list.size() != node.refCount) return false;
        for (std::uint32_t k = 0; k < node.refCount; ++k)
            if (!list[k].sameTarget(refs[node.firstRef + k])) return false;
        if (node.transform->version() != node.version || node.transform->parent()) {
            node.version = node.transform->version();
            node.position = node.transform->position();
        }
        return true;
    }

    // The recursive depth-first visit of the graph with a contiguous stack of frames (a long chain
    // cannot exhaust the call stack), keeping its visit order and tie rules; null when a list turned
    // out to have changed.
    SceneObject* nearest(std::uint32_t start, const Vec3& p) {
        struct Frame {
            std::uint32_t node, next, best;
            float bestDistance;
        };
        const std::uint64_t search = ++searches;
        thread_local std::vector<Frame> stack;
        stack.clear();
        auto visit = [&](std::uint32_t i) {
            Node& n = nodes[i];
            n.visited = search;
            if (!current(n)) return false;
            stack.push_back({i, 0, i, glm::distance(p, n.position)});
            return true;
        };
        if (!visit(start)) return nullptr;
        std::uint32_t result = start;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const Node& n = nodes[f.node];
            if (f.next < n.linkCount) {
                const std::uint32_t j = links[n.firstLink + f.next++];
                if (nodes[j].visited != search && !visit(j)) return nullptr;
                continue;
            }
            result = f.best;
            stack.pop_back();
            if (stack.empty()) break;
            Frame& parent = stack.back();
            const float d = glm::distance(p, nodes[result].position);
            if (d < parent.bestDistance) {
                parent.best = result;
                parent.bestDistance = d;
            }
        }
        return &nodes[result].waypoint->object();
    }
};

DroneWaypointScript::DroneWaypointScript() {
    ++WaypointIndex::changes;
}

DroneWaypointScript::~DroneWaypointScript() {
    ++WaypointIndex::changes;
}

void DroneWaypointScript::onDestroy() {
    ++WaypointIndex::changes;
}

SceneObject* DroneWaypointScript::NearestWaypoint(const Vec3& p) {
    WaypointIndex& index = WaypointIndex::instance();
    if (index.graphEpoch != WaypointIndex::changes) index.reset();
    if (!index.holds(*this)) index.add(*this);
    if (SceneObject* found = index.nearest(indexSlot_, p)) return found;
    // A list changed since the index read it: read the graph afresh.
    index.reset();
    index.add(*this);
    return index.nearest(indexSlot_, p);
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
