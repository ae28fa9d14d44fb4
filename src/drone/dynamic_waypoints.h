#pragma once
// Breadcrumbs: a moving target drops short-lived waypoints behind it, and a following drone chases
// the newest one it can see while the target itself is out of sight.
#include <vector>

#include "platform/engine.h"

namespace engine {

/// The follower's last sight test, as {"collider": the object hit or null, "distance", "point",
/// "normal"}. Only the test itself writes it; a copied follower has made no test yet.
template <>
struct FieldCodec<RaycastHit> : PlainCodec {
    static constexpr const char* kKind = "hit";
    static void read(const Json&, RaycastHit&, LoadContext& ctx) {
        ctx.fail("only a sight test sets the hit");
    }
    static void write(const RaycastHit& hit, Json& out);
    static void remap(RaycastHit& hit, const Remap&) { hit = RaycastHit{}; }
};

}  // namespace engine

class DroneDynamicWaypointEmitter : public engine::Behaviour {
  public:
    float frequency = 0.5f;
    float distanceThreshold = 5;
    bool wpVisible = false;
    bool autoDelete = true;
    float wpLifetime = 5;
    engine::TemplateAsset wpPrefab;
    engine::Vec3 wpOffset{0, 0, 0};

    /// The live dropped waypoints, oldest first; null before the emitter's first frame.
    const std::vector<engine::Ref<engine::SceneObject>>* GetWaypointList() const;
    /// Removes the first occurrence of wp from the list.
    void DeleteWaypointFromList(engine::SceneObject* wp);

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<DroneDynamicWaypointEmitter>& d);

  private:
    void emit(const engine::Vec3& position, float now);

    std::vector<engine::Ref<engine::SceneObject>> wpList;
    bool hasList = false;
    float lastTimeEmitted = -99999;
    engine::Vec3 lastPositionEmitted{-99999, -99999, -99999};
};

class DroneDynamicWaypoint : public engine::Behaviour {
  public:
    bool autoDelete = false;
    /// Game time after which the waypoint goes.
    float expiration = 0;
    engine::Ref<DroneDynamicWaypointEmitter> targetEmitter;

    void onFrame() override;

    static void describe(engine::Describe<DroneDynamicWaypoint>& d);
};

/// One straight stroke of the follower's sight test, for the developer overlay.
struct DroneSightLine {
    engine::Vec3 from;
    engine::Vec3 to;
    engine::Color color;
    /// Game time until which the stroke is shown.
    double until;
};

class DroneDynamicWaypointFollower : public engine::Behaviour {
  public:
    float castRadius = 1;
    bool drawRayCasts = true;

    /// Where a drone following realTarget should fly: the target when in sight, else the newest
    /// breadcrumb in sight, else the target.
    engine::Vec3 GetTargetPos(engine::SceneObject* realTarget);
    /// Whether a sphere of castRadius swept from the drone to targetPos hits anything outside the
    /// "Ignore Raycast" layer.
    bool TargetOccluded(const engine::Vec3& targetPos);

    /// What the last sight test hit (no collider when the way was clear).
    const engine::RaycastHit& lastHit() const { return hitInfo; }
    /// The strokes of the sight tests of the last second, while drawRayCasts is on.
    const std::vector<DroneSightLine>& debugLines() const { return lines_; }

    void onFirstFrame() override;

    static void describe(engine::Describe<DroneDynamicWaypointFollower>& d);

  private:
    bool sweepHits(const engine::Vec3& from, const engine::Vec3& direction, float length);
    void recordLines(const engine::Vec3& targetPos, bool blocked);

    engine::RaycastHit hitInfo;
    std::vector<DroneSightLine> lines_;
};
