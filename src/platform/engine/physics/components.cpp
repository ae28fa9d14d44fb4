/*
 * Holds the game-facing side of the physics: components store their settings, while the
 * PhysicsModule of their world deals with Bullet. Enable and disable hooks announce a collider or
 * body to the module, and setters store a value and then call changed(), which passes the news on
 * once a module is attached. Velocities, forces and torques skip that path and go straight to the
 * Bullet body, when there is one. Character movement and ray queries are forwarded to the module,
 * with fixed answers for a world that has no physics.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/engine/describe.h"
#include "platform/engine/physics/bullet_convert.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/physics_module.h"

namespace engine {

namespace {

// Folds one value into a running hash. The multiply after the xor makes the order of values count,
// and unsigned overflow simply wraps.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}
std::uint64_t mix(std::uint64_t h, float f) {
    return mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)));
}

// May return null, so callers test the result before using it.
PhysicsModule* moduleFor(Component& c) {
    return physicsOf(c.world());
}

}  // namespace

// Colliders.

Collider::~Collider() {
    // The derived collider is already destroyed at this point, so nothing reached from here may
    // ask this object for shapeKind() or shapeSize().
    if (module_ && id_) module_->colliderLive(*this, false, false);
}

void Collider::describe(Describe<Collider>& d) {
    d.field("center", &Collider::center_).field("isTrigger", &Collider::isTrigger_);
}

void Collider::setIsTrigger(bool on) {
    isTrigger_ = on;
    changed();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    changed();
}

// The nearest live body wins, searching from the collider's own object up to its root. With a
// disabled body on the parent and a live one on the grandparent, the grandparent's is returned. A
// character controller gets null, since it is moved through moveCharacter() instead.
RigidBody* Collider::attachedRigidBody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isLive()) return rb;
    return nullptr;
}

// Equal settings give equal values, so a different value proves that the trigger flag, shape or
// centre changed. The object's transform has no part in it. For a mesh only the resulting shape
// counts: "box" and "cube" hash the same.
std::uint64_t Collider::signature() const {
    std::uint64_t h = 1469598103934665603ull;
    h = mix(h, static_cast<std::uint64_t>(isTrigger_));
    h = mix(h, static_cast<std::uint64_t>(shapeKind()));
    const Vec3 s = shapeSize();
    for (float f : {s.x, s.y, s.z, center_.x, center_.y, center_.z}) h = mix(h, f);
    return h;
}

// Finds the module through the world, whereas changed() and the destructor rely on the stored
// module_.
void Collider::onEnable() {
    if (auto* m = moduleFor(*this)) m->colliderLive(*this, true);
}

void Collider::onDisable() {
    if (auto* m = moduleFor(*this)) m->colliderLive(*this, false);
}

// Without a module the setters only store their value.
void Collider::changed() {
    if (module_) module_->colliderChanged(*this);
}

// Fields written from outside have bypassed the setters, so the notice they would have sent is
// sent here.
void Collider::fieldsChanged() {
    changed();
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.inherit<Collider>().field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    changed();
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_);
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    changed();
}

void CylinderCollider::describe(Describe<CylinderCollider>& d) {
    d.inherit<Collider>()
        .field("radius", &CylinderCollider::radius_)
        .field("height", &CylinderCollider::height_);
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.inherit<Collider>().field("mesh", &MeshCollider::mesh_);
}

void MeshCollider::setMesh(std::string mesh) {
    mesh_ = std::move(mesh);
    changed();
}

// The mesh name selects a primitive by exact, case-sensitive match. A "cylinder" becomes a
// capsule, and a name not listed, even "Box", becomes a plane.
Collider::Shape MeshCollider::shapeKind() const {
    if (mesh_ == "box" || mesh_ == "cube") return Shape::Box;
    if (mesh_ == "sphere") return Shape::Sphere;
    if (mesh_ == "capsule" || mesh_ == "cylinder") return Shape::Capsule;
    return Shape::Plane;
}

Vec3 MeshCollider::shapeSize() const {
    switch (shapeKind()) {
        case Shape::Box:
            return Vec3(1, 1, 1);
        case Shape::Sphere:
            return Vec3(0.5f, 0.5f, 0.5f);
        case Shape::Capsule:
            return Vec3(0.5f, 2, 0.5f);
        // shapeKind() never returns Cylinder here; a plane leaves the switch for the size below.
        case Shape::Plane:
        case Shape::Cylinder:
            break;
    }
    return Vec3(10, 0, 10);
}

// Rigid bodies.

std::span<const EnumEntry> enumEntries(ForceMode*) {
    // Static storage keeps the returned span valid after the call. The unnamed pointer parameter
    // only selects the overload by enum type.
    static constexpr std::array<EnumEntry, 4> entries{
        {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}};
    return entries;
}

std::span<const EnumEntry> enumEntries(CollisionDetectionMode*) {
    static constexpr std::array<EnumEntry, 2> entries{{{"Discrete", 0}, {"Continuous", 1}}};
    return entries;
}

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (module_ && body_) module_->bodyLive(*this, false);
}

void RigidBody::describe(Describe<RigidBody>& d) {
    d.field("mass", &RigidBody::mass_)
        .field("drag", &RigidBody::drag_)
        .field("angularDrag", &RigidBody::angularDrag_)
        .field("useGravity", &RigidBody::useGravity_)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("freezeRotation", &RigidBody::freezeRotation_)
        .field("constraints", &RigidBody::constraints_)
        .field("collisionDetectionMode", &RigidBody::collisionDetectionMode_)
        .field("inertiaTensor", &RigidBody::inertiaTensor_);
}

// Drag, angular drag and the collision detection mode are left out, so changing only those leaves
// the value as it was.
std::uint64_t RigidBody::signature() const {
    std::uint64_t h = 1469598103934665603ull;
    h = mix(h, mass_);
    // Each flag has its own bit, so no two combinations coincide: gravity and frozen rotation
    // without kinematic give 1 | 4 = 5.
    h = mix(h, static_cast<std::uint64_t>(useGravity_) | static_cast<std::uint64_t>(isKinematic_) << 1 |
                   static_cast<std::uint64_t>(freezeRotation_) << 2);
    h = mix(h, static_cast<std::uint64_t>(constraints_));
    for (float f : {inertiaTensor_.x, inertiaTensor_.y, inertiaTensor_.z}) h = mix(h, f);
    return h;
}

void RigidBody::onEnable() {
    if (auto* m = moduleFor(*this)) m->bodyLive(*this, true);
}

void RigidBody::onDisable() {
    if (auto* m = moduleFor(*this)) m->bodyLive(*this, false);
}

void RigidBody::changed() {
    if (module_) module_->bodyChanged(*this);
}

void RigidBody::fieldsChanged() {
    changed();
}

void RigidBody::setMass(float m) {
    // Keeps the mass above zero, because Bullet takes a mass of zero to mean an immovable body.
    mass_ = std::max(m, 1e-4f);
    changed();
}
void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}
void RigidBody::setIsKinematic(bool on) {
    isKinematic_ = on;
    changed();
}
void RigidBody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    changed();
}
void RigidBody::setConstraints(int bits) {
    constraints_ = bits;
    changed();
}
void RigidBody::setInertiaTensor(const Vec3& inertia) {
    // Clamps each axis separately: (-1, 2, 3) is stored as (0, 2, 3).
    inertiaTensor_ = glm::max(inertia, Vec3(0));
    changed();
}

namespace {
// Null when the world has no physics or the module has no Bullet body for this component; every
// caller needs a fallback for that.
btRigidBody* simulated(RigidBody& r) {
    PhysicsModule* m = physicsOf(r.world());
    return m ? m->bulletBody(r) : nullptr;
}
btRigidBody* simulated(const RigidBody& r) {
    // The cast is acceptable because the const callers only read from the body.
    return simulated(const_cast<RigidBody&>(r));
}
}  // namespace

Vec3 RigidBody::velocity() const {
    btRigidBody* b = simulated(*this);
    return b ? toGlm(b->getLinearVelocity()) : Vec3(0);
}
void RigidBody::setVelocity(const Vec3& v) {
    if (btRigidBody* b = simulated(*this); b && !isKinematic_)
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());
}
Vec3 RigidBody::angularVelocity() const {
    btRigidBody* b = simulated(*this);
    return b ? toGlm(b->getAngularVelocity()) : Vec3(0);
}
void RigidBody::setAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = simulated(*this); b && !isKinematic_)
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
}
Vec3 RigidBody::pointVelocity(const Vec3& p) const {
    btRigidBody* b = simulated(*this);
    // Bullet wants the offset from the centre of mass in world axes and adds the spin's share to
    // the linear velocity. Spinning at (0, 2, 0), a point at offset (1, 0, 0) gains (0, 0, -2).
    return b ? toGlm(b->getVelocityInLocalPoint(toBt(p) - b->getCenterOfMassPosition())) : Vec3(0);
}
Vec3 RigidBody::position() const {
    btRigidBody* b = simulated(*this);
    // Reads the simulation's own pose, and the Transform only when there is no Bullet body.
    return b ? toGlm(b->getWorldTransform().getOrigin()) : transform().position();
}
Quat RigidBody::rotation() const {
    btRigidBody* b = simulated(*this);
    return b ? toGlm(b->getWorldTransform().getRotation()) : transform().rotation();
}

// Forces act over the coming step, impulses change the velocity at once. The two mass-independent
// modes multiply by the mass that Bullet later divides out: an acceleration of 3 on a mass of 2 is
// applied as a force of 6. Without a Bullet body, or on a kinematic one, the call does nothing.
void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * mass_);
            break;
    }
}

void RigidBody::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic_) return;
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    // This cancels the mass for the linear part only; the turn caused by an off-centre point still
    // depends on the body's inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = simulated(*this);
    if (!b || isKinematic_) return;
    btVector3 t = toBt(torque);
    // Acceleration-like modes ignore the body's inertia, as the game's tuning expects.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btVector3 inv = b->getInvInertiaDiagLocal();
        // An inverse inertia of zero marks an axis that cannot turn; a scale of zero drops the
        // torque there and avoids dividing by zero.
        const btVector3 scale(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                              inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        // Inertia is known per body axis, so the torque is turned into body axes, scaled and
        // turned back to world axes. With an inertia of 4 about an axis, a requested 3 becomes 12,
        // which Bullet divides back to 3.
        t = basis * ((basis.transpose() * t) * scale);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(t);
    else
        b->applyTorqueImpulse(t);
}

void RigidBody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

// Character controller.

void CharacterController::describe(Describe<CharacterController>& d) {
    // Lists the centre itself instead of inheriting the Collider description, so isTrigger is not
    // among its fields.
    d.field("center", &CharacterController::center_)
        .field("radius", &CharacterController::radius_)
        .field("height", &CharacterController::height_)
        .field("slopeLimit", &CharacterController::slopeLimit_)
        .field("stepOffset", &CharacterController::stepOffset_)
        .field("skinWidth", &CharacterController::skinWidth_)
        .handler("isGrounded", &CharacterController::isGrounded);
}

int CharacterController::move(const Vec3& motion) {
    PhysicsModule* m = physicsOf(world());
    // An early return leaves velocity_ and grounded_ as the last successful move left them.
    if (!isLive() || !m) return kCollidedNone;
    const Vec3 before = transform().position();
    const int flags = m->moveCharacter(*this, motion, grounded_);
    const float dt = world().time().delta();
    // Measures the distance really covered, not the one asked for: a motion of 1 stopped after
    // 0.25 with a delta of 0.5 gives a speed of 0.5. Each move overwrites it, and a zero delta
    // gives zero.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3(0);
    return flags;
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const float dt = world().time().delta();
    // Fall speed builds up over calls while off the ground: with gravity -9.81 and a delta of 0.1
    // it goes from 0 to -0.981, then to -1.962. The ground state used here is the one from before
    // this move.
    fallSpeed_ = grounded_ ? 0 : fallSpeed_ + Physics::gravity(world()).y * dt;
    // The vertical part of speed is ignored; only the accumulated fall moves the character up or
    // down.
    move(Vec3(speed.x, 0, speed.z) * dt + Vec3(0, fallSpeed_ * dt, 0));
    return grounded_;
}

// Queries.

bool Physics::raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsModule* m = physicsOf(world);
    // Without physics this is a miss, and hit is left untouched.
    return m && m->raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsModule* m = physicsOf(world);
    // The null hit means the caller learns only whether something was struck.
    return m && m->raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::sphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction,
                         RaycastHit& hit, float maxDistance, std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsModule* m = physicsOf(world);
    return m && m->sphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity(World& world) {
    PhysicsModule* m = physicsOf(world);
    // The fallback applies only to a world without physics, where setGravity() has no effect.
    return m ? m->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::setGravity(World& world, const Vec3& g) {
    if (PhysicsModule* m = physicsOf(world)) m->setGravity(g);
}

// An unregistered type has a null typeInfo(), so a new physics component needs an entry as well as
// its describe().
void registerPhysicsTypes(Registry& registry) {
    registry.add<RigidBody>("RigidBody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<CylinderCollider>("CylinderCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<CharacterController>("CharacterController");
    registry.add<TriggerEvents>("TriggerEvents");
}

}  // namespace engine
