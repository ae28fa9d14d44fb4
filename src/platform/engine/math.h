#pragma once
// Value types for the game's maths: y is up, +z is forward, angles in degrees at the interfaces.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;

namespace math {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
Quat fromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) that fromEuler turns back into `q`.
Vec3 toEuler(const Quat& q);
/// The yaw that toEuler gives, alone (degrees in [0, 360)); cheaper for a rotation about y only.
float toEulerYaw(const Quat& q);
/// The yaw (degrees in [0, 360)) that toEuler(lookRotation(direction)) gives, without building the
/// rotation; false for a direction too short or too near the vertical, where that yaw rests on
/// rounding and the caller should take the long road.
bool headingTowards(const Vec3& direction, float& yaw);
/// Rotation whose forward (+z) points along `direction` with `up` as close to up as it can be.
Quat lookRotation(const Vec3& direction, const Vec3& up = Vec3(0, 1, 0));
/// Distance with both y values made equal.
float horizontalDistance(const Vec3& a, const Vec3& b);
/// Wraps an angle in degrees into (-180, 180].
float wrapAngle(float degrees);
/// Shortest signed difference from `from` to `to`, in degrees.
float deltaAngle(float from, float to);

}  // namespace math
}  // namespace engine
