/*
 * Turns a soldier towards a visible target and handles its fall. Each frame onFrame picks the
 * target, asks sees for a clear line and then turns by a limited step; once the soldier is marked
 * dead, that path stops. The died hook disables the colliders, plays the fall clip and leaves
 * switchOff to deactivate the object later.
 */
#include "levels/enemies/soldier.h"

#include <algorithm>
#include <cmath>

#include "levels/player/health.h"
#include "platform/describe.h"

namespace {

// A ray may hit a child collider, so the walk goes up the parents; a null object gives false.
bool isWithin(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

}  // namespace

engine::SceneObject* Soldier::target() const {
    if (engine::SceneObject* p = player.get()) return p;
    return world().findWithTag("Player");
}

bool Soldier::sees(engine::SceneObject& targetObject) {
    const engine::Vec3 eye = transform().position() + engine::Vec3(0, eyeHeight, 0);
    const engine::Vec3 aim = targetObject.transform().position() + engine::Vec3(0, 1, 0);
    const engine::Vec3 to = aim - eye;
    const float d = glm::length(to);
    // Too far means unseen; practically the same spot means seen, which also keeps the division
    // below from a near-zero length.
    if (d > sightRange || d < 1e-3f) return d < 1e-3f;
    engine::RaycastHit hit;
    const engine::Vec3 dir = to / d;
    // Start outside its own capsule.
    const engine::Vec3 from = eye + dir * 0.4f;
    // Nothing hit means nothing blocks the view. Triggers are ignored, so a shooting zone does not
    // hide the player.
    if (!engine::Physics::raycast(world(), from, dir, hit, d, engine::kDefaultRaycastLayers,
                                  engine::TriggerQuery::Ignore))
        return true;
    return isWithin(hit.object(), targetObject);
}

void Soldier::onFrame() {
    seesPlayer_ = false;
    engine::SceneObject* t = dead ? nullptr : target();
    if (!t || !sees(*t)) return;
    seesPlayer_ = true;
    const engine::Vec3 to = t->transform().position() - transform().position();
    // A target straight above or below gives no heading to turn to.
    if (std::abs(to.x) + std::abs(to.z) < 1e-3f) return;
    const float want = glm::degrees(std::atan2(to.x, to.z));
    const float now = transform().eulerAngles().y;
    const float delta = engine::math::deltaAngle(now, want);
    // At 180 degrees per second a 0.02 s frame turns 3.6 degrees at most.
    const float step = turnSpeed * time().delta();
    transform().setEulerAngles(engine::Vec3(0, now + std::clamp(delta, -step, step), 0));
}

void Soldier::died() {
    for (engine::Collider* c : object().getComponents<engine::Collider>()) c->setEnabled(false);
    if (auto* animation = object().getComponent<engine::Animation>(); animation && !fallClip.empty()) {
        animation->setClip(fallClip);
        animation->setWrapMode(engine::WrapMode::ClampForever);
        animation->play();
    }
    startRoutine(switchOff(), "switchOff");
}

engine::Routine Soldier::switchOff() {
    co_await engine::waitSeconds(switchOffDelay);
    object().setActive(false);
}

void Soldier::describe(engine::Describe<Soldier>& d) {
    d.inherit<Health>()
        .field("player", &Soldier::player)
        .field("sightRange", &Soldier::sightRange)
        .field("turnSpeed", &Soldier::turnSpeed)
        .field("eyeHeight", &Soldier::eyeHeight)
        .field("fallClip", &Soldier::fallClip)
        .field("switchOffDelay", &Soldier::switchOffDelay)
        .field("seesPlayer", &Soldier::seesPlayer_)
        .routine("switchOff", &Soldier::switchOff);
}
