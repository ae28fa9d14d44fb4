/*
 * Turns the object to face its target in the after-frame callback, at once or by a damped share of
 * the remaining turn.
 */
#include "levels/scenery/look_at_target_controller.h"

#include <algorithm>

#include "platform/describe.h"

void LookAtTargetController::onAfterFrame() {
    engine::SceneObject* target = Target.get();
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vec3 toward = target->transform().position() - t.position();
    // Normalizing a zero vector would give NaN.
    if (glm::length(toward) == 0) return;
    const engine::Quat look = engine::math::lookRotation(glm::normalize(toward));
    if (!smooth) {
        t.setRotation(look);
        return;
    }
    // With damping 6, a 0.02 s frame covers 0.12 of the turn; the clamp keeps a long frame from
    // overshooting.
    t.setRotation(glm::slerp(t.rotation(), look, std::clamp(time().delta() * damping, 0.0f, 1.0f)));
}

void LookAtTargetController::describe(engine::Describe<LookAtTargetController>& d) {
    d.field("Target", &LookAtTargetController::Target)
        .field("smooth", &LookAtTargetController::smooth)
        .field("damping", &LookAtTargetController::damping);
}
