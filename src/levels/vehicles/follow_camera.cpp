#include "levels/vehicles/follow_camera.h"

#include <algorithm>
#include "platform/describe.h"

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quat nlerp(engine::Quat from, engine::Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void FollowCamera::onAfterFrame() {
    const float dt = time().delta();
    if (Switch != 0) {
        if (Switch < 0 || Switch > static_cast<int>(cameraSwitchView.size())) return;
        if (engine::SceneObject* view = cameraSwitchView[Switch - 1].get()) viewFrom(*view, dt);
        return;
    }
    if (engine::SceneObject* followed = target.get()) follow(*followed, dt);
}

void FollowCamera::viewFrom(engine::SceneObject& view, float dt) {
    engine::Transform& t = transform();
    t.setPosition(view.transform().position());
    t.setRotation(nlerp(t.rotation(), view.transform().rotation(), std::min(dt * 5.0f, 1.0f)));
}

void FollowCamera::follow(engine::SceneObject& followed, float dt) {
    engine::Transform& t = transform();
    const float yaw = engine::math::smoothDampAngle(t.eulerAngles().y, followed.transform().eulerAngles().y,
                                                    yVelocity, smooth, engine::Physics::kInfinity, dt);
    const engine::Vec3 pivot = followed.transform().position() + engine::Vec3(0, height, 0);
    // A wall close behind the vehicle would leave the camera on its roof, or see only the top of it
    // past the wall's edge: it rises over the vehicle at once, as far as it has to, and settles back (60
    // degrees a second) once the way is clear.
    const engine::Vec3 body = followed.transform().position() + engine::Vec3(0, 0.5f, 0);
    const auto blocked = [&](float pitch) {
        const float d = sightAt(pivot, yaw, pitch);
        if (d < minDistance) return true;
        const engine::Vec3 at =
            pivot + engine::math::fromEuler(engine::Vec3(pitch, yaw, 0)) * engine::Vec3(0, 0, -d);
        return hides(at, body, followed);
    };
    float wanted = 0;
    while (minDistance > 0 && Angle + wanted < kHighestPitch && blocked(Angle + wanted))
        wanted = std::min(wanted + 10.0f, kHighestPitch - Angle);
    rise = std::max(wanted, rise - 60.0f * dt);
    t.setEulerAngles(engine::Vec3(Angle + rise, yaw, 0));
    const engine::Vec3 back = t.rotation() * engine::Vec3(0, 0, -1);
    t.setPosition(pivot + back * sightAt(pivot, yaw, Angle + rise));
}

// Whether a solid stands between `eye` and `p` on the vehicle: the vehicle's own colliders end the
// look, and triggers (a seat volume round a bus) hide nothing.
bool FollowCamera::hides(const engine::Vec3& eye, const engine::Vec3& p,
                         const engine::SceneObject& followed) {
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(world(), eye, p - eye, hit, glm::length(p - eye), lineOfSightMask,
                                  engine::TriggerQuery::Ignore))
        return false;
    for (const engine::SceneObject* o = hit.object(); o; o = o->parent())
        if (o == &followed) return false;
    return true;
}

float FollowCamera::sightAt(const engine::Vec3& pivot, float yaw, float pitch) {
    const engine::Vec3 back = engine::math::fromEuler(engine::Vec3(pitch, yaw, 0)) * engine::Vec3(0, 0, -1);
    const float d = AdjustLineOfSight(pivot, back);
    return d < distance ? std::max(0.0f, d - margin) : d;
}

float FollowCamera::AdjustLineOfSight(const engine::Vec3& origin, const engine::Vec3& direction) {
    engine::RaycastHit hit;
    if (engine::Physics::raycast(world(), origin, direction, hit, distance, lineOfSightMask,
                                 engine::TriggerQuery::Ignore))
        return hit.distance;
    return distance;
}

void FollowCamera::CameraSwitch() {
    Switch = Switch + 1;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void FollowCamera::describe(engine::Describe<FollowCamera>& d) {
    d.field("target", &FollowCamera::target)
        .field("smooth", &FollowCamera::smooth)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("Angle", &FollowCamera::Angle)
        .field("cameraSwitchView", &FollowCamera::cameraSwitchView)
        .field("lineOfSightMask", &FollowCamera::lineOfSightMask)
        .field("margin", &FollowCamera::margin)
        .field("minDistance", &FollowCamera::minDistance)
        .field("rise", &FollowCamera::rise)
        .field("yVelocity", &FollowCamera::yVelocity)
        .field("Switch", &FollowCamera::Switch)
        .handler("CameraSwitch", &FollowCamera::CameraSwitch);
}
