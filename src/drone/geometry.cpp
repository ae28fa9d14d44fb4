/*
 * Stateless geometry helpers for steering; directions go through normalizeOrZero, so a target at
 * the drone's own position gives 0 from the angle tests and not NaN.
 */
#include "drone/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

using engine::Vec3;
using engine::math::normalizeOrZero;

Vec3 GeometryClass::ClosestPointOnLine(const Vec3& A, const Vec3& B, const Vec3& P, bool segmentClamp) {
    const Vec3 ab = B - A;
    const float lengthSquared = glm::dot(ab, ab);
    // Two waypoints at one spot make no line; the spot itself is the only sound answer.
    if (lengthSquared < 1e-12f) return A;
    // For A at x = 0, B at x = 10 and P at x = 15, t is 1.5: clamped, the result is B; unclamped,
    // it lies at 15.
    float t = glm::dot(P - A, ab) / lengthSquared;
    if (segmentClamp) t = std::clamp(t, 0.0f, 1.0f);
    return A + ab * t;
}

// An S-curve of straight pieces that meet at heights 0.1, 0.3, 0.7 and 0.9, steepest in the
// middle. Changing one piece alone opens a jump.
float GeometryClass::MapToCurve(float x) {
    if (x <= 0.0f) return 0.0f;
    if (x <= 0.2f) return 0.5f * x;
    if (x <= 0.4f) return x - 0.1f;
    if (x <= 0.6f) return 2.0f * x - 0.5f;
    if (x <= 0.8f) return x + 0.1f;
    if (x <= 1.0f) return 0.5f * x + 0.5f;
    return 1.0f;
}

float GeometryClass::DotToTarget2D(const engine::Transform& thisXform, const Vec3& targetPos) {
    const Vec3 q = thisXform.position();
    const Vec3 d = normalizeOrZero(Vec3(targetPos.x, q.y, targetPos.z) - q);
    return glm::dot(normalizeOrZero(thisXform.forward()), d);
}

float GeometryClass::DotToTarget(const engine::Transform& thisXform, const Vec3& targetPos) {
    return glm::dot(normalizeOrZero(thisXform.forward()), normalizeOrZero(targetPos - thisXform.position()));
}

// The sign tells the side: facing +z, a target toward +x gives a positive value.
float GeometryClass::CrossToTarget(const engine::Transform& thisXform, const Vec3& targetPos) {
    return glm::cross(normalizeOrZero(thisXform.forward()), normalizeOrZero(targetPos - thisXform.position()))
        .y;
}

float GeometryClass::yAngleToTarget(const engine::Transform& thisXform, const Vec3& targetPos) {
    const Vec3 f = thisXform.forward();
    const Vec3 q = thisXform.position();
    const Vec3 a = normalizeOrZero(Vec3(f.x, 0, f.z));
    const Vec3 b = normalizeOrZero(Vec3(targetPos.x - q.x, 0, targetPos.z - q.z));
    // A zero vector on either side has no direction; 0 degrees keeps the answer finite.
    if (a == Vec3(0) || b == Vec3(0)) return 0.0f;
    // Rounding can push the dot product just past 1, where acos gives NaN. The angle is unsigned,
    // from 0 to 180.
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

Vec3 GeometryClass::TargetSameHeight(const Vec3& nominalPos, const Vec3& targetPos) {
    return Vec3(targetPos.x, nominalPos.y, targetPos.z);
}
