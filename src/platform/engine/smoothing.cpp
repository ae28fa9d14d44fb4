/*
 * Moves values toward a target without jumps, either by a clamped fraction or by a damped spring
 * whose velocity the caller keeps between steps. The angle versions turn the target into an offset
 * from the current angle and reuse the plain arithmetic.
 */
#include "platform/engine/smoothing.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {

// The closed-form critically damped spring, with exp(-x) replaced by its rational approximation so
// that any step length stays stable.
struct Damping {
    float omega;
    float decay;
};

// `smoothTime` must be above zero, which both callers ensure. With 0.5 and a `dt` of 0.1, omega is
// 4, x is 0.4 and decay is about 0.67.
Damping damping(float smoothTime, float dt) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

Vec3 normalizeOrZero(const Vec3& v) {
    const float len = glm::length(v);
    if (len <= 1e-5f) return Vec3(0);
    return v / len;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float lerpAngle(float from, float to, float t) {
    return from + deltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    const Damping d = damping(smoothTime, dt);
    // Limits the distance the spring sees: at speed 10 and time 0.5, going from 0 to 100 chases a
    // goal of 5 in this step.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    // Must use the velocity from before the step, so it is computed ahead of the update below.
    const float temp = (velocity + d.omega * change) * dt;
    velocity = (velocity - d.omega * temp) * d.decay;
    float out = goal + (change + temp) * d.decay;
    // True when the step reached or passed the real target from either side; stopping there keeps
    // leftover velocity from carrying it on.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    const Damping d = damping(smoothTime, dt);
    const float maxChange = maxSpeed * smoothTime;
    Vec3 change = current - target;
    const float len = glm::length(change);
    // Scaling the whole vector keeps its direction, which a clamp on each axis would bend.
    if (len > maxChange && len > 0.0f) change *= maxChange / len;
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + d.omega * change) * dt;
    velocity = (velocity - d.omega * temp) * d.decay;
    Vec3 out = goal + (change + temp) * d.decay;
    // Positive once the result lies beyond the target along the line of approach.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = Vec3(0);
    }
    return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt) {
    // From 350 to 10 the target becomes 370; the result is not wrapped back.
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

}  // namespace engine::math
