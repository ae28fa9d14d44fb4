/*
 * Keeps a Bullet world in step with the game's colliders and bodies, answers ray and sphere casts,
 * and moves characters. Components only mark themselves dirty; prepare() turns those marks and the
 * reported moves into Bullet objects, standing alone or joined into a body's shape. A physics step
 * pushes transforms in, simulates, sweeps continuous bodies, writes poses back, then delivers
 * events found by comparing this step's pairs with the last one's. Queries sync first when the
 * frame, step count or structure has changed. Hits and contacts find their colliders through the
 * ObjectTag behind each Bullet object's user pointer.
 */
#include "platform/engine/physics/physics_module.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/engine/physics/bullet_convert.h"

namespace engine {

namespace {

// What a Bullet object stands for: its colliders by child shape index, and the body it belongs to.
struct ObjectTag {
    // The order must match the child shapes of the Bullet object. An entry is null once its
    // collider has been detached and the body is not yet rebuilt.
    std::vector<Collider*> colliders;
    // An index out of range gives the first collider, so a shape without children, whose contacts
    // carry no child index, still finds its only collider. The result can be null.
    Collider* pick(int index) const {
        if (colliders.empty()) return nullptr;
        if (index < 0 || static_cast<std::size_t>(index) >= colliders.size()) return colliders.front();
        return colliders[static_cast<std::size_t>(index)];
    }
};

// Hashes the transform's version with those of its parents up to the root, so a move anywhere
// above changes the value without comparing matrices.
std::uint64_t chainVersion(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        // The address goes in as well, so a new parent that happens to have the same version
        // number still changes the hash.
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

// World position and rotation only. Scale is left out because makeShape bakes it into the shape's
// size, so a rescaled object needs a new shape, not a new pose.
btTransform poseOf(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

struct ShapeMade {
    std::unique_ptr<btCollisionShape> shape;
    btVector3 offset;  // of the shape's centre, in the object's unscaled local frame
};

// Builds the Bullet shape at its world size. Sizes use the absolute scale, as a mirrored object
// still has positive extents, while the centre keeps the sign so that it lands on the mirrored
// side. The 1e-3 floors keep a zero scale from giving a flat shape. A unit box at scale (2, 1, 1)
// gets half extents (1, 0.5, 0.5).
ShapeMade makeShape(const Collider& c, const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    const Vec3 size = c.shapeSize();
    ShapeMade made;
    made.offset = toBt(c.center() * scale);
    switch (c.shapeKind()) {
        case Collider::Shape::Box:
            made.shape = std::make_unique<btBoxShape>(toBt(glm::max(size * s * 0.5f, Vec3(1e-3f))));
            break;
        case Collider::Shape::Plane: {
            // The 10 × 10 plane becomes a solid box. At scale 1 its half height is 0.5; lowering
            // the centre by that much puts the top at local y 0 and the bottom at -1.
            const Vec3 half = glm::max(Vec3(5.0f, 0.5f, 5.0f) * s, Vec3(1e-3f));
            made.shape = std::make_unique<btBoxShape>(toBt(half));
            made.offset += btVector3(0, -half.y, 0);
            break;
        }
        case Collider::Shape::Sphere:
            made.shape = std::make_unique<btSphereShape>(std::max(size.x * std::max({s.x, s.y, s.z}), 1e-3f));
            break;
        case Collider::Shape::Capsule: {
            const float r = std::max(size.x * std::max(s.x, s.z), 1e-3f);
            const float h = size.y * s.y;
            // Bullet's capsule height leaves out the two round caps: radius 0.5 and total height 2
            // give a middle part of 1. A capsule flatter than its own diameter, say height 0.8,
            // would give -0.2 and becomes a sphere instead.
            made.shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
            break;
        }
        case Collider::Shape::Cylinder: {
            const float r = std::max(size.x * std::max(s.x, s.z), 1e-3f);
            // Bullet takes half extents here, so the height is halved while the radius is used as
            // it is.
            made.shape =
                std::make_unique<btCylinderShape>(btVector3(r, std::max(size.y * s.y * 0.5f, 1e-3f), r));
            break;
        }
    }
    return made;
}

// The nearest live body on the collider's object or above it; character controllers stand alone.
RigidBody* ownerBody(const Collider& c) {
    // A character moves only by its own sweeps, so it never becomes part of a body, even when it
    // sits below one.
    if (dynamic_cast<const CharacterController*>(&c)) return nullptr;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isLive()) return rb;
    return nullptr;
}

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, ContactBegin, ContactEnd };

// The shared pointers keep both colliders in memory until the event is delivered, even if they are
// destroyed in between. The delivery loop still has to ask isDestroyed().
struct PhysicsEvent {
    EventKind kind;
    std::shared_ptr<Component> a, b;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
// Raw pointers are enough here: a collider that goes out of use has its pairs removed by
// colliderLive. The one with the lower id is `a`.
struct PairEntry {
    Collider* a;
    Collider* b;
};

// Tells the behaviours on the collider's own object and, when its body sits on another object,
// those on the body's object too. A script next to the RigidBody thus hears of contacts made by
// colliders further down, and an object that holds both is told once.
void deliverTo(Collider& self, EventKind kind, Collider& other) {
    std::vector<SceneObject*> targets{&self.object()};
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->object() != &self.object())
        targets.push_back(&rb->object());
    for (SceneObject* o : targets) {
        const auto components = o->components();
        for (const auto& c : components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // Checked for each behaviour just before its call, since the handler of an earlier one
            // may have disabled it.
            if (!b || !b->isLive()) continue;
            switch (kind) {
                case EventKind::TriggerEnter:
                    b->onTriggerEnter(other);
                    break;
                case EventKind::TriggerStay:
                    b->onTriggerStay(other);
                    break;
                case EventKind::TriggerExit:
                    b->onTriggerExit(other);
                    break;
                case EventKind::ContactBegin:
                    b->onContactBegin(other);
                    break;
                case EventKind::ContactEnd:
                    b->onContactEnd(other);
                    break;
            }
        }
    }
}

// Solid colliders this close count as touching, so a resting body that hovers by a hair does not
// flicker between contact begin and end.
constexpr float kContactDistance = 0.02f;
// Finite reach for casts without a maximum distance: an infinite end point would turn the ray
// arithmetic into NaN.
constexpr float kQueryLength = 1e5f;

}  // namespace

// The game's Bullet world: Bullet's own, with rays at boxes cast by a slab test (see BoxFirstRay).
class PhysicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const override;
};

namespace {

// Bullet casts a ray at a box through its general convex cast; for a box seen from outside a slab
// test gives the same hit (the face at the box's full half extents) for a fraction of the work. Wheel
// rays on a box ground are most of a car's step. A ray starting inside a box keeps Bullet's path.
struct BoxFirstRay : btBroadphaseRayCallback {
    btTransform fromT, toT;
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;

    // Fills in what the broadphase reads from its ray callback: the inverse direction, its signs
    // and the ray's length. With these it can walk its tree and call process() for the boxes the
    // ray crosses.
    BoxFirstRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), result(r) {
        fromT.setIdentity();
        fromT.setOrigin(f);
        toT.setIdentity();
        toT.setOrigin(t);
        btVector3 dir = t - f;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // As dir has unit length, this is the ray's length: 10 for a ray from x 0 to x 10.
        m_lambda_max = dir.dot(t - f);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at fraction 0 cannot be beaten, so the remaining candidates are dropped.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // castBox returns true once it has decided, on a hit or on a miss alike. Only a start
            // inside the box falls through to Bullet's cast below.
            if (castBox(*object, static_cast<const btBoxShape&>(*shape), object->getWorldTransform(), -1))
                return true;
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            // A collider off its object's centre sits in a compound with one child. It can take
            // the short path too, with the child's transform applied and child index 0 reported.
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            if (compound.getNumChildShapes() == 1 &&
                compound.getChildShape(0)->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                castBox(*object, static_cast<const btBoxShape&>(*compound.getChildShape(0)),
                        object->getWorldTransform() * compound.getChildTransform(0), 0))
                return true;
        }
        btCollisionWorld::rayTestSingle(fromT, toT, object, shape, object->getWorldTransform(), result);
        return true;
    }

    // False when the ray starts inside the box (Bullet's own cast decides then).
    bool castBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose, int child) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        // The ray is moved into the box's frame, where the faces line up with the axes. The
        // transform is rigid, so fractions along the ray are the same in both frames.
        const btVector3 a = pose.invXform(from), d = pose.invXform(to) - a;
        if (std::abs(a.x()) <= half.x() && std::abs(a.y()) <= half.y() && std::abs(a.z()) <= half.z())
            return false;
        // Range of ray fractions inside all slabs looked at so far. For a box of half size 0.5 at
        // the origin and a ray from x -2 to x 2, the x slab gives 0.375 to 0.625, so the hit is at
        // 0.375 on the face with normal -x.
        btScalar enter = 0, exit = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to these two faces: it misses if it starts outside them,
            // otherwise they set no limit.
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (std::abs(a[i]) > half[i]) return true;
                continue;
            }
            const btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
            const btScalar near = std::min(t1, t2), far = std::max(t1, t2);
            if (near > enter) {
                enter = near;
                axis = i;
                // The face entered looks back against the ray, so its normal has the opposite sign
                // to the direction.
                side = d[i] > 0 ? -1 : 1;
            }
            exit = std::min(exit, far);
            // The ray leaves one slab before it enters another, or the box lies behind its start:
            // a decided miss.
            if (enter > exit) return true;
        }
        // A hit no nearer than the one already held is dropped here, as the callback expects
        // fractions that shrink.
        if (axis < 0 || enter >= result.m_closestHitFraction) return true;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        // The child index travels in the triangle index field, where Bullet's own compound cast
        // puts it and where RayCallback reads it back. A plain box passes no shape info at all.
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult hit(&object, child >= 0 ? &info : nullptr, pose.getBasis() * normal,
                                             enter);
        // The normal was turned into the world frame above, which is what `true` tells the
        // callback.
        result.addSingleResult(hit, true);
        return true;
    }
};

}  // namespace

// Walks the broadphase as Bullet's own version does, but with BoxFirstRay as the visitor. As an
// override it serves every ray cast through this world, including those made through
// bulletWorld().
void PhysicsWorld::rayTest(const btVector3& from, const btVector3& to, RayResultCallback& result) const {
    BoxFirstRay ray(from, to, result);
    m_broadphasePairCache->rayTest(from, to, ray);
}

// What a continuous body's sweep stops at: static and kinematic solids, not the body itself, its
// triggers or other moving bodies (the solver meets those), nor anything it touches already.
struct ContinuousSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    // The step's whole displacement in the world frame, used to tell surfaces being approached
    // from those being left.
    btVector3 motion;
    btVector3 normal{0, 0, 0};
    ContinuousSweep(const btCollisionObject* s, const btVector3& m) : self(s), motion(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->isStaticOrKinematicObject() || !o->hasContactResponse()) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A hit in the first ten-thousandth of the way counts as touching already. Without this a
        // body sliding along a floor would be stopped by that floor at fraction 0 on each step.
        if (r.m_hitFraction <= btScalar(1e-4) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) return m_closestHitFraction;  // moving away from it
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        return m_closestHitFraction;
    }
};

// The simulation side of one RigidBody, owned by Impl::bodies and pointed to by the component's
// body_. Bullet holds the addresses of its tag and shapes, so it must stay where it was allocated.
struct PhysicsBody {
    RigidBody* owner = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>(true, 0);
    // Stands in while the body has no solid collider, because a btRigidBody needs some shape.
    btEmptyShape empty;
    // Owns the child shapes. The compound holds bare pointers to them, so the children must be
    // taken out of it before this list is cleared.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    PooledPtr<btRigidBody> rb;
    ObjectTag tag;
    bool inWorld = false;
    // chainVersion of the owner's transform when the two sides last agreed. A different value
    // means that something other than writeBack moved the object.
    std::uint64_t version = 0;
    // The scale the shapes were built with; checkBodies rebuilds the body when the transform's
    // differs.
    Vec3 scale{1, 1, 1};
    struct Child {
        Collider* collider;
        std::uint64_t ownVersion;
        Vec3 scale;
        bool atOrigin;  // on the body's own object, centred on it
    };
    std::vector<Child> children;

    PhysicsBody() {
        // No motion state is given: poses go in through syncTransforms and come out through
        // writeBack.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &empty);
        rb = makePooledUnique<btRigidBody>(info);
        rb->setUserPointer(&tag);
    }
};

// A collider simulated on its own: a static collider, a trigger (following its body, if it has one)
// or a character controller's capsule.
struct Standalone {
    Collider* collider = nullptr;
    SceneObject* owner = nullptr;
    // The body a trigger rides on. It is null for static colliders and characters, and then the
    // owner's static count includes this one.
    RigidBody* follow = nullptr;
    // The trigger's pose in its body's frame, fixed when it is added. With the body at x 5 and the
    // trigger at x 7 it is (2, 0, 0), so when the body reaches x 9 the trigger is put at 11.
    btTransform localToBody;
    std::unique_ptr<btCompoundShape> compound;  // only for a shape off its object's centre
    ShapeMade shape;
    // Bullet's step walks every collision object several times: kept side by side in a pool of their
    // own, as a plain program's come out of the heap one after another, and not among the game's
    // objects.
    PooledPtr<btCollisionObject> object = makePooledUnique<btCollisionObject>();
    ObjectTag tag;
    std::uint64_t version = 0;
    Vec3 scale{1, 1, 1};
    bool character = false;
};

// Every change touches only what it changes: components report themselves dirty, and the next step
// or query re-places those colliders and rebuilds those bodies alone. Static colliders are asleep
// in Bullet (their bounds are never refreshed) and are looked at only when the world reports that
// their object, or one above it, moved.
struct PhysicsModule::Impl {
    // The Bullet parts come first because `world` is built from pointers to them, so they must
    // exist before it and go after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Ordered maps keyed by id, here and for bodies, make the order of work the same from run to
    // run. Hash maps keyed by address would not.
    std::map<std::uint64_t, Collider*> colliders;
    std::map<std::uint64_t, std::unique_ptr<PhysicsBody>> bodies;
    // An attached collider is in one of these two maps: here when it has a collision object of its
    // own, in bodyOf when it is part of a body's shape.
    std::unordered_map<const Collider*, std::unique_ptr<Standalone>> standaloneOf;
    std::unordered_map<const Collider*, PhysicsBody*> bodyOf;
    // The entries of standaloneOf that ride on a body, listed apart because syncTransforms has to
    // re-place them each time. The pointers are borrowed.
    std::vector<Standalone*> followers;
    std::vector<std::uint64_t> dirtyColliders;  // in any order, repeats allowed: flush sorts them
    std::set<std::uint64_t> dirtyBodies;
    std::vector<std::weak_ptr<SceneObject>> moved, reparented;
    // Pairs found by the last step, compared with the next step's to tell enter, stay and exit
    // apart.
    std::map<PairKey, PairEntry> triggerPairs;
    std::map<PairKey, PairEntry> contactPairs;
    // Exit events of colliders that were switched off between steps, held for the next step's
    // delivery.
    std::vector<PhysicsEvent> pending;

    Impl() {
        world.getSolverInfo().m_numIterations = 10;
        // Bullet then refreshes the bounds of active objects only. Whoever moves a sleeping static
        // collider must call updateSingleAabb, or casts and contacts will look for it at its old
        // place.
        world.setForceUpdateAllAabbs(false);
    }

    bool registered(const Collider& c) const {
        // The id alone is not enough: the entry must also be this very collider.
        auto it = colliders.find(c.id());
        return it != colliders.end() && it->second == &c;
    }
    bool structurePending() const { return !dirtyColliders.empty() || !dirtyBodies.empty(); }

    void clearStructure() {
        for (auto& [c, s] : standaloneOf) world.removeCollisionObject(s->object.get());
        standaloneOf.clear();
        followers.clear();
        bodyOf.clear();
        for (auto& [id, pb] : bodies) {
            if (pb->inWorld) world.removeRigidBody(pb->rb.get());
            pb->inWorld = false;
        }
    }

    void removeStandalone(const Collider& c) {
        auto it = standaloneOf.find(&c);
        if (it == standaloneOf.end()) return;
        Standalone* s = it->second.get();
        // Bullet lets go of the object before the erase below frees it. After that erase `s` must
        // not be used.
        world.removeCollisionObject(s->object.get());
        if (s->follow)
            std::erase(followers, s);
        else
            s->owner->countStatics(-1);
        standaloneOf.erase(it);
    }

    // Takes the collider out of the Bullet world; a body it was part of is rebuilt at the next flush.
    void detach(Collider& c) {
        removeStandalone(c);
        auto it = bodyOf.find(&c);
        if (it == bodyOf.end()) return;
        PhysicsBody* pb = it->second;
        bodyOf.erase(it);
        // The entry is blanked, not erased, so the indexes of the other colliders still match the
        // compound's children until the rebuild.
        for (auto& col : pb->tag.colliders)
            if (col == &c) col = nullptr;
        dirtyBodies.insert(pb->id);
    }

    // Every registered collider on the object and below it (inactive objects hold none).
    template <class Visit>
    void visitColliders(SceneObject& o, Visit visit) {
        // Goes through the whole subtree, also below other live bodies; flush works out afterwards
        // which body each collider belongs to.
        for (const auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && registered(*c)) visit(*c);
        for (const auto& ch : o.children()) visitColliders(*ch, visit);
    }

    // Gives the collider its own collision object: static, riding on `follow`, or a character's
    // capsule. It must not have one already, since the map entry is overwritten, so flush detaches
    // first.
    void addStandalone(Collider& c, RigidBody* follow) {
        auto s = std::make_unique<Standalone>();
        s->collider = &c;
        s->owner = &c.object();
        s->character = dynamic_cast<CharacterController*>(&c) != nullptr;
        s->scale = c.transform().lossyScale();
        s->shape = makeShape(c, s->scale);
        // A shape centred on its object skips the compound, which collides and casts slower.
        if (s->shape.offset.isZero()) {
            s->object->setCollisionShape(s->shape.shape.get());
        } else {
            s->compound = std::make_unique<btCompoundShape>(true, 1);
            s->compound->addChildShape(btTransform(btQuaternion::getIdentity(), s->shape.offset),
                                       s->shape.shape.get());
            s->object->setCollisionShape(s->compound.get());
        }
        s->tag.colliders = {&c};
        s->object->setUserPointer(&s->tag);
        // A character's capsule stays upright whatever way its object is turned.
        const btTransform pose =
            s->character ? btTransform(btQuaternion::getIdentity(), toBt(c.transform().position()))
                         : poseOf(c.transform());
        s->object->setWorldTransform(pose);
        s->version = chainVersion(c.transform());
        int flags = 0;
        int group = btBroadphaseProxy::DefaultFilter;
        int mask = btBroadphaseProxy::AllFilter;
        // Bullet still finds contacts for such an object but does not push it apart from others.
        // collect() relies on those contacts to see the overlap.
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (follow) {
            s->follow = follow;
            s->localToBody = poseOf(follow->transform()).inverse() * pose;
        }
        if (follow || s->character) {
            // Riders and characters are placed by this code, not by the solver. They are kinematic
            // and kept awake so that Bullet refreshes their bounds and tests them against static
            // colliders too.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            s->object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            group = btBroadphaseProxy::StaticFilter;
            // Clearing the static bit keeps static colliders from being paired with each other,
            // which could never lead to a response.
            mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        }
        s->object->setCollisionFlags(flags);
        world.addCollisionObject(s->object.get(), group, mask);
        // Asleep, a static collider's bounds are not refreshed every step; moves refresh them.
        if (!follow && !s->character) s->object->setActivationState(ISLAND_SLEEPING);
        // Characters count as statics here, so followMoves also finds them when something other
        // than move() shifts their object.
        if (follow)
            followers.push_back(s.get());
        else
            s->owner->countStatics(1);
        // Moving the pointer leaves the Standalone at the same address, so the pointers already
        // given to Bullet and `followers` stay good.
        standaloneOf[&c] = std::move(s);
    }

    void attach(PhysicsBody& pb, Collider& c) {
        const Vec3 scale = c.transform().lossyScale();
        ShapeMade made = makeShape(c, scale);
        // The collider's pose seen from the body, then shifted by the shape's offset, which
        // already includes the scale.
        const btTransform local = poseOf(pb.owner->transform()).inverse() * poseOf(c.transform()) *
                                  btTransform(btQuaternion::getIdentity(), made.offset);
        // The compound's children, `shapes`, `tag.colliders` and `children` grow together, so one
        // index means the same collider in all four.
        pb.compound->addChildShape(local, made.shape.get());
        pb.shapes.push_back(std::move(made.shape));
        pb.tag.colliders.push_back(&c);
        pb.children.push_back(
            {&c, c.transform().version(), scale, &c.object() == &pb.owner->object() && made.offset.isZero()});
        bodyOf[&c] = &pb;
    }

    // Applies the component's settings to the btRigidBody and puts it into the world. The caller
    // has taken it out first. A dynamic body keeps its velocity, as the same btRigidBody is
    // reused.
    void finishBody(PhysicsBody& pb, const Vec3& gravity) {
        RigidBody& r = *pb.owner;
        btRigidBody& rb = *pb.rb;
        const bool hasShape = pb.compound->getNumChildShapes() > 0;
        btCollisionShape* shape = hasShape ? static_cast<btCollisionShape*>(pb.compound.get()) : &pb.empty;
        if (hasShape) pb.compound->recalculateLocalAabb();
        // One collider centred on the body needs no compound around it.
        if (pb.children.size() == 1 && pb.children.front().atOrigin) shape = pb.shapes.front().get();
        rb.setCollisionShape(shape);
        rb.setWorldTransform(poseOf(r.transform()));
        // Bullet derives a kinematic body's velocity from the difference between these two poses.
        // Setting both makes the placement a jump without speed.
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        pb.version = chainVersion(r.transform());
        pb.scale = r.transform().lossyScale();
        // Both flags are cleared first, so a body that was kinematic before can become dynamic
        // again.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        // Stops Bullet from giving the body the world's gravity when it is added, which would undo
        // useGravity being off. Gravity is set per body further down instead.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (r.isKinematic()) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            // Mass 0 means immovable to Bullet, so a dynamic body gets at least a tiny mass.
            const float mass = std::max(r.mass(), 1e-4f);
            // A solid cube of side 1 has inertia mass / 6 about each axis. This is used when the
            // body has neither a tensor of its own nor a collider to compute one from.
            btVector3 inertia(mass / 6, mass / 6, mass / 6);
            if (r.inertiaTensor() != Vec3(0))
                inertia = toBt(r.inertiaTensor());
            else if (hasShape)
                shape->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
        }
        // Comes after setMassProps, which marks a body of mass 0 as static; this leaves a
        // kinematic body marked as kinematic only.
        rb.setCollisionFlags(flags);
        // Bullet's damping stays off because syncTransforms applies drag itself.
        rb.setDamping(0, 0);
        const int c = r.constraints();
        // A factor of 0 cancels motion along that axis. Constraints 10 is 2 + 8, x and z frozen,
        // which gives (0, 1, 0).
        rb.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                     c & kFreezePositionZ ? 0 : 1));
        if (r.freezeRotation())
            rb.setAngularFactor(0);
        else
            rb.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                          c & kFreezeRotationZ ? 0 : 1));
        // The inertia in the world frame depends on mass, inertia and rotation, so it is worked
        // out once all three are set.
        rb.updateInertiaTensor();
        rb.setActivationState(DISABLE_DEACTIVATION);
        // A body without colliders is in no group and accepts none: it moves and falls but meets
        // nothing.
        const int mask = hasShape ? btBroadphaseProxy::AllFilter : 0;
        world.addRigidBody(&rb, hasShape ? btBroadphaseProxy::DefaultFilter : 0, mask);
        // Needs the mass set above, since Bullet turns the acceleration into a force with it.
        rb.setGravity(r.useGravity() && !r.isKinematic() ? toBt(gravity) : btVector3(0, 0, 0));
        pb.inWorld = true;
    }

    // The body's shape from the solid colliders on its object and below it (down to the next body),
    // in collider order.
    void rebuildBody(PhysicsBody& pb, const Vec3& gravity) {
        // The body leaves the world before its shape changes, so that Bullet drops the contacts
        // and bounds it holds for the old one.
        if (pb.inWorld) world.removeRigidBody(pb.rb.get());
        pb.inWorld = false;
        for (Collider* c : pb.tag.colliders)
            if (c) bodyOf.erase(c);
        while (pb.compound->getNumChildShapes() > 0) pb.compound->removeChildShapeByIndex(0);
        // The compound was emptied just above, so freeing the shapes leaves no dangling child in
        // it.
        pb.shapes.clear();
        pb.tag.colliders.clear();
        pb.children.clear();
        std::vector<Collider*> parts;
        collectParts(pb.owner->object(), pb.owner, parts);
        // Sorting by id makes the child indexes independent of the order of the hierarchy.
        std::sort(parts.begin(), parts.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
        for (Collider* c : parts) {
            removeStandalone(*c);
            attach(pb, *c);
        }
        // Remembers the settings this build used, so checkBodies sees the body as up to date until
        // they change again.
        pb.owner->builtSignature_ = pb.owner->signature();
        finishBody(pb, gravity);
    }

    void collectParts(SceneObject& o, const RigidBody* owner, std::vector<Collider*>& out) {
        // The whole object is searched for another live body before a collider is taken, because
        // the body may come after its colliders in the list.
        for (const auto& comp : o.components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp.get());
            if (rb && rb != owner && rb->isLive()) return;  // the nearer body owns this branch
        }
        for (const auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get());
                c && registered(*c) && !c->isTrigger() && !dynamic_cast<CharacterController*>(c))
                out.push_back(c);
        for (const auto& ch : o.children()) collectParts(*ch, owner, out);
    }

    // Re-places the dirty colliders, then rebuilds the dirty bodies, each in id order.
    void flush(const Vec3& gravity) {
        if (!structurePending()) return;
        std::vector<std::uint64_t> dirty = std::move(dirtyColliders);
        dirtyColliders.clear();
        // Repeats must go: placing one collider twice would leave two collision objects in Bullet
        // for it. The ids 7, 3, 7 become 3, 7.
        std::sort(dirty.begin(), dirty.end());
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
        // All dirty colliders are detached before one is placed. This blanks them in their old
        // body's tag, so that body's rebuild cannot erase the bodyOf entry a new body has just
        // made for them.
        for (std::uint64_t id : dirty)
            if (auto it = colliders.find(id); it != colliders.end()) detach(*it->second);
        for (std::uint64_t id : dirty) {
            auto it = colliders.find(id);
            if (it == colliders.end()) continue;
            Collider& c = *it->second;
            c.builtSignature_ = c.signature();
            RigidBody* owner = ownerBody(c);
            PhysicsBody* pb = owner ? owner->body_ : nullptr;
            // A solid collider joins through its body's rebuild below. A trigger keeps its own
            // object even on a body, so it adds nothing to the body's shape or inertia.
            if (pb && !c.isTrigger())
                dirtyBodies.insert(pb->id);
            else
                addStandalone(c, pb ? owner : nullptr);
        }
        const std::set<std::uint64_t> rebuild = std::move(dirtyBodies);
        dirtyBodies.clear();
        // Looked up by id, since a body may have been removed after it was marked.
        for (std::uint64_t id : rebuild)
            if (auto it = bodies.find(id); it != bodies.end()) rebuildBody(*it->second, gravity);
    }

    // What the world reports moved: colliders below a new parent may belong to another body now,
    // and static colliders below a moved object follow it (or are rebuilt when it was rescaled).
    void takeMoves(World& w) {
        // Both lists hold weak pointers, so objects destroyed since they moved are skipped by the
        // lock() calls below.
        w.takeMoves(moved, reparented);
        for (const auto& weak : reparented)
            if (auto o = weak.lock())
                visitColliders(*o, [&](Collider& c) { dirtyColliders.push_back(c.id()); });
        for (const auto& weak : moved)
            if (auto o = weak.lock()) followMoves(*o);
    }

    void followMoves(SceneObject& o) {
        // The counts kept by countStatics let whole branches without static colliders be passed
        // over, here and at the recursion below.
        if (o.physicsStatics > 0) {
            for (const auto& comp : o.components()) {
                auto* c = dynamic_cast<Collider*>(comp.get());
                if (!c) continue;
                auto it = standaloneOf.find(c);
                // Riders are skipped: syncTransforms places them from their body.
                if (it == standaloneOf.end() || it->second->follow) continue;
                Standalone& s = *it->second;
                const Transform& t = c->transform();
                // The scale is part of the shape, so a rescaled collider is rebuilt by the flush
                // that follows instead of being moved.
                if (t.lossyScale() != s.scale) {
                    dirtyColliders.push_back(c->id());
                    continue;
                }
                const std::uint64_t v = chainVersion(t);
                // Already placed. This happens when both an object and one above it are reported
                // as moved.
                if (v == s.version) continue;
                s.version = v;
                s.object->setWorldTransform(
                    s.character ? btTransform(btQuaternion::getIdentity(), toBt(t.position())) : poseOf(t));
                // The collider is asleep in Bullet, so its bounds change only through this call.
                world.updateSingleAabb(s.object.get());
            }
        }
        for (const auto& ch : o.children())
            if (ch->physicsStaticsBelow() > 0) followMoves(*ch);
    }

    // Bodies whose settings were written in place, were rescaled, or whose colliders moved on them.
    void checkBodies() {
        for (const auto& [id, pb] : bodies) {
            bool stale = pb->owner->signature() != pb->owner->builtSignature_ ||
                         pb->owner->transform().lossyScale() != pb->scale;
            for (const auto& ch : pb->children) {
                if (stale) break;
                if (!ch.collider) continue;
                stale = &ch.collider->object() != &pb->owner->object() &&
                        ch.collider->transform().version() != ch.ownVersion;
            }
            if (stale) dirtyBodies.insert(id);
        }
        // Riders that were rescaled need a new shape; their pose is handled by syncTransforms.
        for (Standalone* s : followers)
            if (s->collider->transform().lossyScale() != s->scale)
                dirtyColliders.push_back(s->collider->id());
    }

    // Carries transforms changed by the game into Bullet. With dt above 0 it also applies one step
    // of drag; with 0 it only updates poses, so it can be called again without slowing bodies
    // twice.
    void syncTransforms(float dt) {
        for (auto& [id, pb] : bodies) {
            if (!pb->inWorld) continue;
            btRigidBody& rb = *pb->rb;
            const Transform& t = pb->owner->transform();
            const std::uint64_t v = chainVersion(t);
            // Only a transform changed from outside is copied in. writeBack records the version
            // after its own writes, so the simulation's result is not read back as a move.
            if (v != pb->version) {
                rb.setWorldTransform(poseOf(t));
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                pb->version = v;
            }
            if (dt > 0 && !pb->owner->isKinematic()) {
                // Dividing, rather than subtracting, can never turn the velocity round, however
                // large the drag. With drag 1 and a step of 0.02 a speed of 10 becomes 10 / 1.02,
                // about 9.80.
                rb.setLinearVelocity(rb.getLinearVelocity() / (1 + pb->owner->drag() * dt));
                rb.setAngularVelocity(rb.getAngularVelocity() / (1 + pb->owner->angularDrag() * dt));
            }
        }
        // After the bodies, because each rider is placed from its body's current pose.
        for (Standalone* s : followers) {
            s->object->setWorldTransform(s->follow->body()->rb->getWorldTransform() * s->localToBody);
            world.updateSingleAabb(s->object.get());
        }
    }
    void writeBack() {
        for (auto& [id, pb] : bodies) {
            if (!pb->inWorld || pb->owner->isKinematic()) continue;
            Transform& t = pb->owner->transform();
            const btTransform& tr = pb->rb->getWorldTransform();
            const Vec3 p = toGlm(tr.getOrigin());
            const Quat q = toGlm(tr.getRotation());
            // A body at rest keeps its transform's exact values rather than a float round trip.
            if (glm::length(p - t.position()) > 1e-6f) t.setPosition(p);
            // A quaternion and its negative are the same rotation, hence the absolute value.
            if (std::abs(glm::dot(q, t.rotation())) < 1 - 1e-7f) t.setRotation(q);
            // Taken after the writes above, so the next syncTransforms does not see them as a move
            // by the game.
            pb->version = chainVersion(t);
        }
    }

    // A continuous body's step, from `before` to where the solver left it: each of its convex shapes is
    // swept along the way, and the body stops where the first of them touches a static or kinematic
    // solid, with the part of its velocity into that surface taken away.
    void sweepContinuous(PhysicsBody& pb, const btTransform& before) {
        btRigidBody& rb = *pb.rb;
        const btTransform after = rb.getWorldTransform();
        const btVector3 motion = after.getOrigin() - before.getOrigin();
        // Less than 0.1 mm of travel, as the length is squared: nothing worth sweeping.
        if (motion.length2() < btScalar(1e-8)) return;
        btScalar first = 1;
        btVector3 normal(0, 0, 0);
        const auto sweep = [&](const btCollisionShape* shape, const btTransform& local) {
            if (!shape->isConvex()) return;
            ContinuousSweep cb(&rb, motion);
            world.convexSweepTest(static_cast<const btConvexShape*>(shape), before * local, after * local,
                                  cb);
            // Keeps the earliest touch over all shapes of the body, as a fraction of the step's
            // way.
            if (cb.hasHit() && cb.m_closestHitFraction < first) {
                first = cb.m_closestHitFraction;
                normal = cb.normal;
            }
        };
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                sweep(compound->getChildShape(i), compound->getChildTransform(i));
        } else {
            sweep(shape, btTransform::getIdentity());
        }
        if (first >= 1) return;
        // The pose at the moment of touch. A body that moved 2 m and touched at 0.25 is put 0.5 m
        // from its start, turned a quarter of the way.
        btTransform at(before.getRotation().slerp(after.getRotation(), first),
                       before.getOrigin().lerp(after.getOrigin(), first));
        rb.setWorldTransform(at);
        rb.setInterpolationWorldTransform(at);
        normal.normalize();
        const btVector3 v = rb.getLinearVelocity();
        // Only the part going into the surface is removed, so the body can slide on. Velocity (3,
        // -4, 0) against a floor with normal (0, 1, 0) has `into` -4 and becomes (3, 0, 0).
        if (const btScalar into = v.dot(normal); into < 0) rb.setLinearVelocity(v - normal * into);
    }

    // Pairs of colliders touching (solid) or overlapping (trigger involved) after this step.
    void collect(std::map<PairKey, PairEntry>& triggers, std::map<PairKey, PairEntry>& contacts) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const auto* tagA = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
            const auto* tagB = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
            if (!tagA || !tagB) continue;
            // Every point is looked at, because one pair of bodies can touch through several child
            // colliders. Further points of the same pair change nothing, as emplace keeps the
            // first entry.
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                Collider* a = tagA->pick(pt.m_index0);
                Collider* b = tagB->pick(pt.m_index1);
                // A collider detached since the last rebuild is null here. Colliders on the same
                // object do not report each other.
                if (!a || !b || &a->object() == &b->object()) continue;
                const bool trigger = a->isTrigger() || b->isTrigger();
                // A trigger needs real overlap, a distance of 0 or less; solid colliders may be up
                // to kContactDistance apart.
                if (pt.getDistance() > (trigger ? 0.0f : kContactDistance)) continue;
                // Lower id first, so colliders 7 and 3 always give the key (3, 7), whichever side
                // Bullet names first.
                if (a->id() > b->id()) std::swap(a, b);
                (trigger ? triggers : contacts).emplace(PairKey{a->id(), b->id()}, PairEntry{a, b});
            }
        }
    }
};

PhysicsModule* physicsOf(World& world) {
    return world.module<PhysicsModule>();
}

PhysicsModule::PhysicsModule(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
    world_.watchMoves();
}

PhysicsModule::~PhysicsModule() {
    // Undelivered events are dropped and the Bullet objects leave the world while both still
    // exist. Components can outlive the module, so the loops below clear their pointers to it.
    impl_->pending.clear();
    impl_->clearStructure();
    for (auto& [id, c] : impl_->colliders) c->module_ = nullptr;
    for (auto& [id, pb] : impl_->bodies) {
        pb->owner->module_ = nullptr;
        pb->owner->body_ = nullptr;
    }
}

void PhysicsModule::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Bodies opt out of the world's gravity, so each one has to be given the new value.
    for (auto& [id, pb] : impl_->bodies) {
        const RigidBody& r = *pb->owner;
        pb->rb->setGravity(r.useGravity() && !r.isKinematic() ? toBt(g) : btVector3(0, 0, 0));
    }
}

// Puts a collider into use or takes it out. With `events` false its open pairs vanish without an
// exit event, and no new shared pointers to it are made.
void PhysicsModule::colliderLive(Collider& c, bool live, bool events) {
    if (live) {
        // The id is given once and kept when the collider is switched off and on again, so its
        // place in the order stays the same.
        if (c.id_ == 0) c.id_ = nextId_++;
        c.module_ = this;
        impl_->colliders[c.id_] = &c;
        impl_->dirtyColliders.push_back(c.id_);
        return;
    }
    impl_->colliders.erase(c.id_);
    // Without this a stale mark would stay in the list for a collider that is no longer
    // registered.
    std::erase(impl_->dirtyColliders, c.id_);
    // Pairs it leaves end at the next step, with both sides kept alive until then.
    auto drop = [&](std::map<PairKey, PairEntry>& pairs, EventKind kind) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a == &c || it->second.b == &c) {
                if (events)
                    impl_->pending.push_back({kind, it->second.a->sharedSelf(), it->second.b->sharedSelf()});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(impl_->triggerPairs, EventKind::TriggerExit);
    drop(impl_->contactPairs, EventKind::ContactEnd);
    impl_->detach(c);
}

void PhysicsModule::colliderChanged(Collider& c) {
    if (impl_->registered(c)) impl_->dirtyColliders.push_back(c.id_);
}

void PhysicsModule::bodyChanged(RigidBody& b) {
    if (b.body_) impl_->dirtyBodies.insert(b.body_->id);
}

void PhysicsModule::bodyLive(RigidBody& b, bool live) {
    if (live) {
        b.module_ = this;
        // A body that is already live keeps its simulation side; only its colliders are marked
        // again.
        if (!b.body_) {
            auto pb = std::make_unique<PhysicsBody>();
            pb->owner = &b;
            pb->id = nextId_++;
            b.body_ = pb.get();
            impl_->dirtyBodies.insert(pb->id);
            impl_->bodies[pb->id] = std::move(pb);
        }
        // It takes over the colliders below it from statics or a body further up.
        impl_->visitColliders(b.object(), [&](Collider& c) { impl_->dirtyColliders.push_back(c.id_); });
        return;
    }
    if (!b.body_) return;
    PhysicsBody* pb = b.body_;
    if (pb->inWorld) impl_->world.removeRigidBody(pb->rb.get());
    pb->inWorld = false;
    // Its colliders fall to the next body up, or stand alone.
    for (Collider* c : pb->tag.colliders) {
        if (!c) continue;
        // Forgetting the body here keeps the next flush from following a pointer to a PhysicsBody
        // that is freed below.
        impl_->bodyOf.erase(c);
        impl_->dirtyColliders.push_back(c->id_);
    }
    // Collected first, because removeStandalone erases from `followers` and would upset the loop
    // over it.
    std::vector<Collider*> riders;
    for (Standalone* s : impl_->followers)
        if (s->follow == &b) riders.push_back(s->collider);
    for (Collider* c : riders) {
        // Taken out at once, not at the next flush: syncTransforms reads the pose of the body a
        // rider follows, and that body is about to go.
        impl_->removeStandalone(*c);
        impl_->dirtyColliders.push_back(c->id_);
    }
    impl_->dirtyBodies.erase(pb->id);
    b.body_ = nullptr;
    impl_->bodies.erase(pb->id);
}

void PhysicsModule::componentDestroyed(Component& c) {
    // A collider that was switched off earlier is no longer in the map and has nothing left to
    // remove.
    if (auto* col = dynamic_cast<Collider*>(&c); col && impl_->colliders.count(col->id_))
        colliderLive(*col, false);
    if (auto* rb = dynamic_cast<RigidBody*>(&c)) bodyLive(*rb, false);
}

// The first two calls only mark what changed; flush then does all the rebuilding in one go, so it
// has to come last.
void PhysicsModule::prepare() {
    impl_->takeMoves(world_);
    impl_->checkBodies();
    impl_->flush(gravity_);
}

// Brings Bullet up to date without simulating, and notes the frame and step so that further
// queries can skip the work.
void PhysicsModule::sync() {
    prepare();
    impl_->syncTransforms(0);
    syncedFrame_ = world_.time().frameCount();
    syncedStep_ = steps_;
}

bool PhysicsModule::structurePending() const {
    return impl_->structurePending();
}

void PhysicsModule::physicsStep(float dt) {
    prepare();
    impl_->syncTransforms(dt);
    // The poses before the step, taken after transforms have been synced, so a body teleported by
    // the game is not swept across the jump.
    std::vector<std::pair<PhysicsBody*, btTransform>> continuous;
    for (auto& [id, pb] : impl_->bodies)
        if (pb->inWorld && !pb->owner->isKinematic() &&
            pb->owner->collisionDetectionMode() == CollisionDetectionMode::Continuous)
            continuous.emplace_back(pb.get(), pb->rb->getWorldTransform());
    // No substeps: Bullet advances once by exactly dt, without saving up time or interpolating.
    impl_->world.stepSimulation(dt, 0, dt);
    // Before writeBack, so the transforms receive the corrected pose and never one behind a wall.
    for (auto& [pb, before] : continuous) impl_->sweepContinuous(*pb, before);
    ++steps_;
    impl_->writeBack();
    // Moves the triggers onto their bodies' new poses. The 0 keeps drag from being applied a
    // second time.
    impl_->syncTransforms(0);
    syncedFrame_ = world_.time().frameCount();
    syncedStep_ = steps_;

    std::map<PairKey, PairEntry> triggers, contacts;
    impl_->collect(triggers, contacts);
    // Exits saved up between steps go out ahead of the events found in this one.
    std::vector<PhysicsEvent> events = std::move(impl_->pending);
    impl_->pending.clear();
    // A pair only in `before` has ended, a pair only in `now` has begun, and one in both gives a
    // stay event if asked for. With A before and A and B now, triggers report a stay for A and an
    // enter for B.
    auto diff = [&](const std::map<PairKey, PairEntry>& before, const std::map<PairKey, PairEntry>& now,
                    EventKind exit, EventKind enter, bool stays) {
        for (const auto& [key, e] : before)
            if (!now.count(key)) events.push_back({exit, e.a->sharedSelf(), e.b->sharedSelf()});
        for (const auto& [key, e] : now) {
            const bool existed = before.count(key) > 0;
            if (!existed)
                events.push_back({enter, e.a->sharedSelf(), e.b->sharedSelf()});
            else if (stays)
                events.push_back({EventKind::TriggerStay, e.a->sharedSelf(), e.b->sharedSelf()});
        }
    };
    diff(impl_->triggerPairs, triggers, EventKind::TriggerExit, EventKind::TriggerEnter, true);
    diff(impl_->contactPairs, contacts, EventKind::ContactEnd, EventKind::ContactBegin, false);
    // Stored before delivery: a handler may switch a collider off, and colliderLive must then find
    // the current pairs to end them. Exits made that way go to `pending` for the next step and do
    // not disturb the loop below.
    impl_->triggerPairs = std::move(triggers);
    impl_->contactPairs = std::move(contacts);

    for (const PhysicsEvent& e : events) {
        auto& a = static_cast<Collider&>(*e.a);
        auto& b = static_cast<Collider&>(*e.b);
        // A collider destroyed since (its scene unloaded, say) has no object left to tell or to name;
        // the first side's handler may itself have loaded a scene at once.
        if (a.isDestroyed() || b.isDestroyed()) continue;
        deliverTo(a, e.kind, b);
        if (a.isDestroyed() || b.isDestroyed()) continue;
        deliverTo(b, e.kind, a);
    }
}

btDiscreteDynamicsWorld* PhysicsModule::bulletWorld() {
    return &impl_->world;
}

// Places pending changes first, so a body added a moment ago can be used at once. Null when the
// component is not live. The pointer stays the same across rebuilds, until the component goes out
// of use.
btRigidBody* PhysicsModule::bulletBody(RigidBody& b) {
    if (impl_->structurePending()) sync();
    return b.body_ && b.body_->inWorld ? b.body_->rb.get() : nullptr;
}

Collider* PhysicsModule::colliderOf(const btCollisionObject* object, int childIndex) const {
    const auto* tag = object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
    return tag ? tag->pick(childIndex) : nullptr;
}

namespace {

bool accepts(const Collider* c, std::uint32_t mask, TriggerQuery triggers) {
    if (!c) return false;
    if (triggers == TriggerQuery::Ignore && c->isTrigger()) return false;
    const int layer = c->layer();
    // The range test comes before the shift, which is undefined for 32 or more. Layer 2 against
    // kDefaultRaycastLayers gives 0, so it is not seen.
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsModule& module;
    std::uint32_t mask;
    TriggerQuery triggers;
    Collider* collider = nullptr;
    btVector3 normal;
    RayCallback(const PhysicsModule& m, std::uint32_t mk, TriggerQuery t)
        : module(m), mask(mk), triggers(t) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = module.colliderOf(r.m_collisionObject, child);
        // Returning the old fraction for a refused collider lets the ray go on to what lies behind
        // it.
        if (!accepts(c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsModule& module;
    std::uint32_t mask;
    TriggerQuery triggers;
    const btCollisionObject* self = nullptr;
    // Left at zero by sphereCast, which turns off the facing test; moveCharacter sets it to the
    // way it is moving.
    btVector3 direction{0, 0, 0};
    // sphereCast ignores what the sphere overlaps at its start. moveCharacter switches this off,
    // so a wall the capsule already touches still blocks it.
    bool skipStartOverlap = true;
    Collider* collider = nullptr;
    btVector3 normal, point;
    SweepCallback(const PhysicsModule& m, std::uint32_t mk, TriggerQuery t)
        : module(m), mask(mk), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = module.colliderOf(r.m_hitCollisionObject, child);
        if (!accepts(c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        if (skipStartOverlap && r.m_hitFraction <= 0) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!direction.isZero() && n.dot(direction) >= 0) return m_closestHitFraction;  // moving away from it
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = n;
        point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

}  // namespace

bool PhysicsModule::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                            std::uint32_t layerMask, TriggerQuery triggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails them too.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    // Syncs at most once per frame and step unless the structure has changed. A transform moved
    // after that is seen by casts from the next sync on.
    if (impl_->structurePending() || syncedFrame_ != world_.time().frameCount() || syncedStep_ != steps_)
        sync();
    const float reach = std::min(maxDistance, kQueryLength);
    const Vec3 dir = direction / len;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb(*this, layerMask, triggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        // The fraction is of the clamped reach, not of maxDistance: 0.2 of a 50 m reach is 10 m.
        hit->distance = cb.m_closestHitFraction * reach;
        hit->point = origin + dir * hit->distance;
        hit->normal = toGlm(cb.normal.normalized());
        hit->collider = cb.collider;
    }
    return true;
}

bool PhysicsModule::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                               float maxDistance, std::uint32_t layerMask, TriggerQuery triggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0) || !(radius > 0)) return false;
    if (impl_->structurePending() || syncedFrame_ != world_.time().frameCount() || syncedStep_ != steps_)
        sync();
    const float reach = std::min(maxDistance, kQueryLength);
    const Vec3 dir = direction / len;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
    SweepCallback cb(*this, layerMask, triggers);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        // How far the sphere's centre travels, not the distance to the contact point. A sphere of
        // radius 0.5 sent at a wall 10 m away reports 9.5, with the point on the wall.
        hit->distance = cb.m_closestHitFraction * reach;
        hit->point = toGlm(cb.point);
        hit->normal = toGlm(cb.normal.normalized());
        hit->collider = cb.collider;
    }
    return true;
}

int PhysicsModule::moveCharacter(CharacterController& cc, const Vec3& motion, bool& grounded) {
    if (impl_->structurePending() || syncedFrame_ != world_.time().frameCount() || syncedStep_ != steps_)
        sync();
    grounded = false;
    Transform& t = cc.transform();
    auto it = impl_->standaloneOf.find(&cc);
    // Without a capsule in the simulation there is nothing to sweep: the object moves the full
    // way, unblocked and not grounded.
    if (it == impl_->standaloneOf.end() || !it->second) {
        t.setPosition(t.position() + motion);
        return kCollidedNone;
    }
    Standalone& s = *it->second;
    // The bare capsule is swept, since a compound is not convex. Its offset from the object is
    // added to the start position and taken off again at the end.
    auto* shape = static_cast<btConvexShape*>(s.shape.shape.get());
    const float skin = 0.01f;
    // A surface is ground when its normal's y is at least this. At a limit of 45 degrees that is
    // about 0.71: a 30 degree slope (0.87) can be stood on, a 60 degree one (0.5) counts as a
    // side.
    const float cosSlope = std::cos(cc.slopeLimit() * math::kDeg2Rad);
    // Sweeps the capsule from `pos` along `rest`, sliding along what it meets (up to `sweeps` sweeps).
    const auto slide = [&](btVector3& pos, btVector3 rest, int sweeps) {
        int flags = kCollidedNone;
        // Each pass ends at one surface and goes on along it; the limit ends the loop in corners,
        // where surfaces would keep sending the capsule back and forth.
        for (int i = 0; i < sweeps && rest.length() > 1e-6f; ++i) {
            SweepCallback cb(*this, kAllLayers, TriggerQuery::Ignore);
            cb.self = s.object.get();
            cb.direction = rest;
            cb.skipStartOverlap = false;
            impl_->world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), pos),
                                         btTransform(btQuaternion::getIdentity(), pos + rest), cb);
            if (!cb.collider) {
                pos += rest;
                break;
            }
            const float dist = rest.length() * cb.m_closestHitFraction;
            const btVector3 dir = rest.normalized();
            // Stops 1 cm short of the surface so the next sweep does not start in contact, but
            // never moves backwards when it is already closer than that.
            pos += dir * std::max(dist - skin, 0.0f);
            const btVector3 n = cb.normal.normalized();
            if (n.y() >= cosSlope)
                flags |= kCollidedBelow;
            else if (n.y() < -0.7f)
                flags |= kCollidedAbove;
            else
                flags |= kCollidedSides;
            // What is left of the move loses its part into the surface and slides on. With 1 m to
            // go and a hit at 0.4, the capsule advances 0.39 and keeps 0.6 to slide with.
            rest *= 1 - cb.m_closestHitFraction;
            const float into = rest.dot(n);
            if (into < 0) rest -= n * into;
        }
        return flags;
    };
    const btVector3 start = toBt(t.position()) + s.shape.offset;
    btVector3 pos = start;
    int flags = slide(pos, toBt(motion), 4);
    // Blocked sideways: try the same move lifted by the step height and set down again, which climbs a
    // step or a kerb; it is kept only if it got further and
    // ends standing higher than it started.
    const btVector3 across(motion.x, 0, motion.z);
    if ((flags & kCollidedSides) && cc.stepOffset() > 0 && across.length() > 1e-4f) {
        // Three sweeps from the original start: up, which a low ceiling may cut short, then
        // across, then down.
        btVector3 stepped = start;
        slide(stepped, btVector3(0, cc.stepOffset(), 0), 4);
        const int sideFlags = slide(stepped, across, 4);
        // Set down without sliding, or it would slip back off the step's edge.
        const int downFlags = slide(stepped, btVector3(0, -cc.stepOffset() + std::min(motion.y, 0.0f), 0), 1);
        const auto progress = [&](const btVector3& p) { return (p - start).dot(across.normalized()); };
        // On the step's edge the rounded bottom meets it at a slant: standing on it counts as ground.
        const bool landed = downFlags != kCollidedNone && stepped.y() > start.y() + 1e-3f;
        // The 1 mm margins keep rounding from choosing the step when it gained nothing. Over a gap
        // the last sweep meets nothing, `landed` is false and the plain slide stands.
        if (landed && progress(stepped) > progress(pos) + 1e-3f) {
            pos = stepped;
            // Ground is set by hand because the slanted normal at a step's edge may have been
            // counted as a side.
            flags = (sideFlags & kCollidedSides) | kCollidedBelow;
        }
    }
    t.setPosition(toGlm(pos - s.shape.offset));
    // The capsule moves in Bullet right away, so later casts and other characters meet it at its
    // new place in the same frame.
    s.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(t.position())));
    // Marks the capsule as placed, so followMoves does not handle this move a second time.
    s.version = chainVersion(t);
    impl_->world.updateSingleAabb(s.object.get());
    grounded = (flags & kCollidedBelow) != 0;
    return flags;
}

}  // namespace engine
