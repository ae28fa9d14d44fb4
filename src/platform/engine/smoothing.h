#pragma once
// Interpolation and critically damped smoothing of positions and angles (degrees).
#include "platform/engine/math.h"

namespace engine::math {

/// `v` divided by its length, or the zero vector when the length is at most 1e-5.
Vec3 normalizeOrZero(const Vec3& v);
/// Linear interpolation from `a` to `b`; `t` is clamped to [0, 1].
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
/// Interpolation of an angle in degrees along the shorter arc; `t` is clamped to [0, 1].
float lerpAngle(float from, float to, float t);
/// Critically damped move of `current` toward `target`: `velocity` is carried between calls,
/// `smoothTime` is roughly the time to reach the target, the speed never exceeds `maxSpeed`, and the
/// result never overshoots the target. A step `dt` of 0 or less leaves everything as it is.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
/// The same for positions; `maxSpeed` limits the length of the velocity.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);
/// The same for an angle in degrees, turning along the shorter arc; `velocity` is in degrees per second.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt);

}  // namespace engine::math
