#pragma once
// Vector operations shared by the drones: closest points on segments, the journey easing curve and
// facing tests.
#include "platform/engine_fwd.h"

class GeometryClass {
  public:
    /// Point of the line through A and B nearest to P, kept on the segment when segmentClamp is set.
    /// A and B at the same place give A.
    static engine::Vec3 ClosestPointOnLine(const engine::Vec3& A, const engine::Vec3& B,
                                           const engine::Vec3& P, bool segmentClamp);
    /// The eased journey fraction in [0, 1], slow at both ends.
    static float MapToCurve(float x);
    /// Cosine of the horizontal angle between the transform's forward axis and the way to the target.
    static float DotToTarget2D(const engine::Transform& thisXform, const engine::Vec3& targetPos);
    static float DotToTarget(const engine::Transform& thisXform, const engine::Vec3& targetPos);
    static float CrossToTarget(const engine::Transform& thisXform, const engine::Vec3& targetPos);
    /// Unsigned horizontal angle in degrees (0 to 180) between forward and the way to the target.
    static float yAngleToTarget(const engine::Transform& thisXform, const engine::Vec3& targetPos);
    static engine::Vec3 TargetSameHeight(const engine::Vec3& nominalPos, const engine::Vec3& targetPos);
};
