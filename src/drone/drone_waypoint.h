#pragma once
// One node of a drone waypoint graph: the waypoint's outgoing links and the searches over them.
#include <cstdint>
#include <vector>

#include "platform/engine_fwd.h"

class DroneWaypointScript : public engine::Behaviour {
  public:
    /// The neighbours, in order; each must carry a DroneWaypointScript.
    std::vector<engine::Ref<engine::SceneObject>> waypointList;

    /// A neighbour drawn with the game's random numbers, avoiding omit when there is a choice;
    /// none when the list is empty.
    engine::SceneObject* randomNeighbor(engine::SceneObject* omit);
    /// The same with a given generator.
    engine::SceneObject* randomNeighbor(engine::SceneObject* omit, engine::Random& random);
    /// The waypoint of the whole graph reachable from this one nearest to p (depth-first, first found
    /// wins ties).
    engine::SceneObject* NearestWaypoint(const engine::Vec3& p);
    /// The neighbour nearest to p, lowest index on ties; none when the list is empty.
    engine::SceneObject* NearestNeighborToPoint(const engine::Vec3& p);
    /// The neighbour whose segment from this waypoint passes nearest to p; none when the list is empty.
    engine::SceneObject* NearestConstrainedNeighborToPoint(const engine::Vec3& p);

    // Making or destroying a waypoint changes the graph the searches index.
    DroneWaypointScript();
    ~DroneWaypointScript() override;

    static void describe(engine::Describe<DroneWaypointScript>& d);

  protected:
    void onDestroy() override;

  private:
    friend struct WaypointIndex;
    // This waypoint's place in the searches' flat index of the graph, valid while indexBuild_ is the
    // index's build.
    std::uint64_t indexBuild_ = 0;
    std::uint32_t indexSlot_ = 0;
};
