/*
 * Places the camera after each frame along the line from a point above the target to the camera's
 * resting place under its parent. onFirstFrame stores that resting pose, which onAfterFrame relies
 * on. When the line is blocked too close to the target, steeper angles are tried through
 * clearAlong, and the climb is kept in rise so that the camera sinks back gradually.
 */
#include "levels/vehicles/camera_line_of_sight.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

void CameraLineOfSight::onFirstFrame() {
    offset = transform().localPosition();
    facing = transform().localRotation();
}

// The length of way must not be zero, as way is divided by it; onAfterFrame returns early in that
// case. A hit at 4 with a margin of 0.3 gives 3.7.
float CameraLineOfSight::clearAlong(const engine::Vec3& from, const engine::Vec3& way, float degrees,
                                    engine::Vec3& raised) {
    const float length = glm::length(way);
    // A vertical way has no sideways axis to turn about, so it stays unraised.
    const engine::Vec3 across = glm::cross(way, engine::Vec3(0, 1, 0));
    raised = glm::length(across) > 1e-4f
                 ? glm::angleAxis(glm::radians(degrees), glm::normalize(across)) * (way / length)
                 : way / length;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(world(), from, raised, hit, length, lineOfSightMask,
                                 engine::TriggerQuery::Ignore))
        return std::max(0.0f, hit.distance - margin);
    return length;
}

void CameraLineOfSight::onAfterFrame() {
    engine::SceneObject* followed = target.get();
    const engine::Transform* parent = transform().parent();
    if (!followed || !parent) return;
    const engine::Vec3 from = followed->transform().position() + engine::Vec3(0, height, 0);
    const engine::Vec3 way = parent->transformPoint(offset) - from;
    if (glm::length(way) < 1e-4f) return;
    // The steepest the camera climbs: 80 degrees above the horizontal.
    const float room = 80.0f - glm::degrees(std::asin(std::clamp(glm::normalize(way).y, -1.0f, 1.0f)));
    engine::Vec3 dir;
    float wanted = 0;
    // With way already 55 degrees up, room is 25: climbs of 0, 10 and 20 are tested, and 25 is
    // taken without a test.
    while (minDistance > 0 && wanted < room && clearAlong(from, way, wanted, dir) < minDistance)
        wanted = std::min(wanted + 10.0f, room);
    // Climbs at once but sinks by at most 60 degrees a second, 1.2 in a frame of 0.02 s.
    rise = std::max(wanted, rise - 60.0f * time().delta());
    const float d = clearAlong(from, way, rise, dir);
    if (rise <= 0 && d >= glm::length(way)) {
        transform().setLocalPosition(offset);
        transform().setLocalRotation(facing);
        return;
    }
    transform().setPosition(from + dir * d);
    if (rise > 0)
        transform().lookAt(from);
    else
        transform().setLocalRotation(facing);
}

void CameraLineOfSight::describe(engine::Describe<CameraLineOfSight>& d) {
    d.field("target", &CameraLineOfSight::target)
        .field("height", &CameraLineOfSight::height)
        .field("lineOfSightMask", &CameraLineOfSight::lineOfSightMask)
        .field("margin", &CameraLineOfSight::margin)
        .field("minDistance", &CameraLineOfSight::minDistance)
        .field("offset", &CameraLineOfSight::offset)
        .field("rise", &CameraLineOfSight::rise);
}
