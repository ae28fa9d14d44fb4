/*
 * Converts between quaternions, Euler angles in degrees and directions. The Euler functions share
 * one convention, yaw * pitch * roll, and the matrix elements read in toEuler and toEulerYaw
 * follow from it, so a change of order must be made in all of them together.
 */
#include "platform/engine/math.h"

#include <cmath>

namespace engine::math {

Quat fromEuler(const Vec3& d) {
    const Quat yaw = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(yaw * pitch * roll);
}

// fmod(x, 360) is x itself for |x| < 360: the angles met every step skip the call.
static float mod360(float degrees) {
    return std::abs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
}

static float positiveDegrees(float radians) {
    float d = mod360(radians * kRad2Deg);
    if (d < 0) d += 360.0f;
    // Rounding can lift a tiny negative angle to 360 after the addition; snapping to 0 keeps the
    // result below 360. An input of -90 degrees gives 270.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

Vec3 toEuler(const Quat& qIn) {
    // The matrix of yaw * pitch * roll has m[2][1] = -sin(pitch) (column 2, row 1).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding may push the sine just past 1, where asin would return NaN.
    const float sp = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sp);
    float yaw, roll;
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the turn into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return Vec3(positiveDegrees(pitch), positiveDegrees(yaw), positiveDegrees(roll));
}

float toEulerYaw(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // m[2][0] and m[2][2] of mat3_cast, as toEuler reads them away from gimbal lock.
    const float m20 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m21 = 2.0f * (q.y * q.z - q.w * q.x);
    // Near a vertical pitch both atan2 arguments approach zero, so the full conversion decides the
    // yaw.
    if (std::abs(glm::clamp(-m21, -1.0f, 1.0f)) >= 0.99999f) return toEuler(q).y;
    return positiveDegrees(std::atan2(m20, m22));
}

bool headingTowards(const Vec3& direction, float& yaw) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return false;
    const Vec3 f = direction / len;
    if (std::abs(f.y) >= 0.999f) return false;
    // Yaw is measured from +z towards +x: direction (1, 0, 0) gives 90.
    yaw = positiveDegrees(std::atan2(f.x, f.z));
    return true;
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    // A direction parallel to up has no cross product with it; for the default up, the x axis
    // takes its place.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float horizontalDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

float wrapAngle(float degrees) {
    float a = mod360(degrees);
    // The lower bound is excluded, so -180 becomes 180, and 270 becomes -90. From 350 to 10,
    // deltaAngle passes -340 and gets 20.
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

float deltaAngle(float from, float to) {
    return wrapAngle(to - from);
}

}  // namespace engine::math
