/*
 * Each physics step moves the rig a fraction of the way to its target and turns it toward the
 * target's heading, flattened so that the target's tilt does not tip the view.
 */
#include "levels/vehicles/helicopter/follow_target_camera.h"

#include <algorithm>

#include "platform/describe.h"

void FollowTargetCamera::onPhysicsStep() {
    engine::SceneObject* target = Target.get();
    if (!target) return;
    const float dt = time().physicsDelta();
    const engine::Transform& aim = target->transform();
    engine::Vec3 heading = aim.forward();
    heading.y = 0;
    // A target pointing straight up or down has no level heading, and normalizing a zero vector
    // gives NaN, so +Z stands in.
    heading = glm::length(heading) > 0 ? glm::normalize(heading) : engine::Vec3(0, 0, 1);
    engine::Transform& t = transform();
    // At force 5 and a 0.02 s step this closes a tenth of the gap; the clamp prevents overshoot on
    // long steps.
    const float tp = std::clamp(PositionFolowForce * dt, 0.0f, 1.0f);
    t.setPosition(t.position() + (aim.position() - t.position()) * tp);
    const float tr = std::clamp(RotationFolowForce * dt, 0.0f, 1.0f);
    t.setRotation(glm::slerp(t.rotation(), engine::math::lookRotation(heading), tr));
}

void FollowTargetCamera::describe(engine::Describe<FollowTargetCamera>& d) {
    d.field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}
