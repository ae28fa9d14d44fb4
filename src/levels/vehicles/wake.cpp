/*
 * Scales the trail object by the boat's forward speed each frame, and deactivates it when lengthAt
 * returns 0.
 */
#include "levels/vehicles/wake.h"

#include <algorithm>

#include "platform/describe.h"

// The cut-off also catches negative speeds, which is how reversing ends up with no wake.
float Wake::lengthAt(float speed) const {
    if (speed < 0.5f) return 0.0f;
    return fullSpeed > 0 ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 1.0f;
}

void Wake::onFrame() {
    engine::SceneObject* t = trail.get();
    const engine::RigidBody* body = object().getComponent<engine::RigidBody>();
    if (!t || !body) return;
    // Only headway makes a wake: drifting sideways or backing up leaves none.
    const float length = lengthAt(glm::dot(body->velocity(), transform().forward()));
    if (length <= 0) {
        if (t->activeSelf()) t->setActive(false);
        return;
    }
    if (!t->activeSelf()) t->setActive(true);
    // Width shrinks less than length: at 5 of 10 m/s the trail is 0.8 wide and 0.5 long.
    t->transform().setLocalScale(engine::Vec3(0.6f + 0.4f * length, 1.0f, length));
}

void Wake::describe(engine::Describe<Wake>& d) {
    d.field("trail", &Wake::trail).field("fullSpeed", &Wake::fullSpeed);
}

void registerWakeTypes(engine::Registry& registry) {
    registry.add<Wake>("Wake");
}
