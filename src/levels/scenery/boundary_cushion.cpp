#include "levels/scenery/boundary_cushion.h"

#include "platform/describe.h"

void BoundaryCushion::onTriggerEnter(engine::Collider& other) {
    holdBack(other);
}

void BoundaryCushion::onTriggerStay(engine::Collider& other) {
    holdBack(other);
}

// Each of the body's colliders inside reports every step; setting the velocity (not adding to it) makes
// that the same as one report.
void BoundaryCushion::holdBack(engine::Collider& other) {
    engine::RigidBody* body = other.attachedRigidBody();
    if (!body || body->isKinematic() || !body->object().compareTag("Player")) return;
    const engine::Vec3 in = transform().forward();
    const engine::Vec3 v = body->velocity();
    const float along = glm::dot(v, in);
    if (along < inward) body->setVelocity(v + in * (inward - along));
}

void BoundaryCushion::describe(engine::Describe<BoundaryCushion>& d) {
    d.field("inward", &BoundaryCushion::inward);
}
