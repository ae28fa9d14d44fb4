#pragma once
// Physics on Bullet: rigid bodies, colliders, triggers and contacts, the character controller and the
// scene queries (ray and sphere casts). Reached by game code through engine.h.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"
#include "platform/engine/world.h"

namespace engine {

class PhysicsModule;
class RigidBody;
struct PhysicsBody;

/// Every layer but 2 "Ignore Raycast": what queries see when no mask is given.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr std::uint32_t kAllLayers = ~0u;

/// The base of every collider kind. A collider on an object with a live RigidBody, or below one in
/// the hierarchy, moves with that body; otherwise it is static and follows its transform.
class Collider : public Component {
  public:
    ~Collider() override;
    static void describe(Describe<Collider>& d);

    /// A trigger raises trigger events and lets everything pass through.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    /// Offset of the shape in the object's local frame.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    /// The layer of the collider's object.
    int layer() const { return object().layer(); }
    /// The body this collider moves with, or null for a static collider.
    RigidBody* attachedRigidBody() const;

    /// Internal: the shape's kind and its size in the object's local frame, before scaling.
    enum class Shape { Box, Sphere, Capsule, Plane, Cylinder };
    virtual Shape shapeKind() const = 0;
    virtual Vec3 shapeSize() const = 0;
    std::uint64_t id() const { return id_; }
    /// Internal: a digest of what the shape was built from, to notice fields changed in place.
    std::uint64_t signature() const;
    void fieldsChanged() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void changed();

    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};

  private:
    friend class PhysicsModule;
    PhysicsModule* module_ = nullptr;
    std::uint64_t id_ = 0;
    std::uint64_t builtSignature_ = 0;
};

/// A box, size (1, 1, 1) by default, scaled by the object's scale.
class BoxCollider : public Collider {
  public:
    static void describe(Describe<BoxCollider>& d);
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);
    Shape shapeKind() const override { return Shape::Box; }
    Vec3 shapeSize() const override { return size_; }

  private:
    Vec3 size_{1, 1, 1};
};

/// A sphere, radius 0.5 by default, scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    static void describe(Describe<SphereCollider>& d);
    float radius() const { return radius_; }
    void setRadius(float r);
    Shape shapeKind() const override { return Shape::Sphere; }
    Vec3 shapeSize() const override { return Vec3(radius_, radius_, radius_); }

  private:
    float radius_ = 0.5f;
};

/// A capsule along y: radius 0.5 and total height 2 by default.
class CapsuleCollider : public Collider {
  public:
    static void describe(Describe<CapsuleCollider>& d);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Shape shapeKind() const override { return Shape::Capsule; }
    Vec3 shapeSize() const override { return Vec3(radius_, height_, radius_); }

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

/// An upright cylinder along y (the "cylinder" mesh's shape): radius 0.5 and height 1 by default, scaled
/// by the object's scale (the radius by the larger of x and z).
class CylinderCollider : public Collider {
  public:
    static void describe(Describe<CylinderCollider>& d);
    float radius() const { return radius_; }
    float height() const { return height_; }
    Shape shapeKind() const override { return Shape::Cylinder; }
    Vec3 shapeSize() const override { return Vec3(radius_, height_, radius_); }

  private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
};

/// Static ground or level geometry from a primitive mesh: "plane" (10 × 10, its top at local y 0,
/// solid 1 m below), "box" (1 m), "sphere" (0.5 m radius) or "capsule" (0.5 × 2).
class MeshCollider : public Collider {
  public:
    static void describe(Describe<MeshCollider>& d);
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string mesh);
    Shape shapeKind() const override;
    Vec3 shapeSize() const override;

  private:
    std::string mesh_ = "plane";
};

/// How addForce and addTorque treat their argument.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
std::span<const EnumEntry> enumEntries(ForceMode*);

/// How a body meets what stands still. Discrete: its shape is tested where each step leaves it, so a
/// fast body sinks up to one step's travel into a wall before it is pushed out (or through a thin
/// one). Continuous: each step also sweeps its colliders from where they were to where the step left
/// them, against static and kinematic colliders, and stops the body where it first touches one.
enum class CollisionDetectionMode { Discrete, Continuous };
std::span<const EnumEntry> enumEntries(CollisionDetectionMode*);

/// Freezes axes of a body; the values combine as bits.
enum RigidBodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

/// A simulated body: the colliders on its object and below it form its shape. Mass 1 and gravity
/// (0, -9.81, 0) by default. Added at run time it takes over the object's colliders at once.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;
    static void describe(Describe<RigidBody>& d);

    float mass() const { return mass_; }
    void setMass(float m);
    /// Linear and angular drag: velocity shrinks by 1 / (1 + drag × step) each step.
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// A kinematic body is moved only by its transform and pushes dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    /// RigidBodyConstraints bits.
    int constraints() const { return constraints_; }
    void setConstraints(int bits);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode) { collisionDetectionMode_ = mode; }
    /// The diagonal of the body's inertia about its origin's axes; (0, 0, 0), the default, takes the
    /// one its colliders' bounds give. A body whose colliders reach past its mass (a rotor, a bow) keeps
    /// the handling of its hull with it.
    const Vec3& inertiaTensor() const { return inertiaTensor_; }
    void setInertiaTensor(const Vec3& inertia);

    /// World-frame velocities (angular in radians per second).
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    /// Velocity of the body at a world point.
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    /// The body's pose as the simulation holds it.
    Vec3 position() const;
    Quat rotation() const;

    /// Force in the world frame; ForceMode::Force acts over the coming physics step (continuous).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Force in the body's own frame.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// Internal: the simulation side, owned by the physics module (null while not live).
    PhysicsBody* body() const { return body_; }
    /// Internal: a digest of the settings the simulation was given.
    std::uint64_t signature() const;
    void fieldsChanged() override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsModule;
    void changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    int constraints_ = kFreezeNone;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    Vec3 inertiaTensor_{0, 0, 0};
    PhysicsBody* body_ = nullptr;
    PhysicsModule* module_ = nullptr;
    std::uint64_t builtSignature_ = 0;
};

/// Bits of what a CharacterController::move touched.
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

/// A capsule moved only by move(): it stops at and slides along colliders, climbs up to stepOffset.
class CharacterController : public Collider {
  public:
    static void describe(Describe<CharacterController>& d);
    float radius() const { return radius_; }
    float height() const { return height_; }
    float slopeLimit() const { return slopeLimit_; }
    float stepOffset() const { return stepOffset_; }

    /// Moves by `motion` (world frame) against the colliders; returns CollisionFlags bits.
    int move(const Vec3& motion);
    /// Moves at `speed` (per second) for this frame's time, with gravity; true when grounded.
    bool simpleMove(const Vec3& speed);
    /// Touched ground during the last move.
    bool isGrounded() const { return grounded_; }
    /// The motion the last move achieved, per second of the frame time.
    const Vec3& velocity() const { return velocity_; }

    Shape shapeKind() const override { return Shape::Capsule; }
    Vec3 shapeSize() const override { return Vec3(radius_, height_, radius_); }

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    float fallSpeed_ = 0;
    Vec3 velocity_{0, 0, 0};
};

/// What a ray or sphere cast hit.
struct RaycastHit {
    /// Along the cast, from its origin.
    float distance = 0;
    /// The contact point and the surface normal there, in the world frame.
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Collider* collider = nullptr;
    /// The hit collider's object, or null.
    SceneObject* object() const { return collider ? &collider->object() : nullptr; }
    RigidBody* rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }
};

/// Whether scene queries report trigger colliders.
enum class TriggerQuery { Collide, Ignore };

/// Scene queries of a world's physics. Each takes the world (a behaviour passes `world()`), returns
/// false when nothing was hit or the world has no physics, and sees only colliders in `layerMask`.
/// Triggers count unless TriggerQuery::Ignore; colliders the sphere overlaps at its start are skipped.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider along the ray from `origin` in `direction`, within `maxDistance`.
    static bool raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::Collide);
    /// Whether the ray hits anything.
    static bool raycast(World& world, const Vec3& origin, const Vec3& direction,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::Collide);
    /// The first collider a sphere of `radius` meets moving from `origin` along `direction`.
    static bool sphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           TriggerQuery triggers = TriggerQuery::Collide);
    /// The world's gravity (default (0, -9.81, 0)).
    static Vec3 gravity(World& world);
    static void setGravity(World& world, const Vec3& g);
};

/// Counts the colliders entering and leaving the trigger on its object (only those tagged `tag`, when
/// set), and logs "trigger: ZONE entered by OBJECT" / "trigger: ZONE left by OBJECT" when `logEvents`.
/// For level designers' checks and test scenes.
class TriggerEvents : public Behaviour {
  public:
    static void describe(Describe<TriggerEvents>& d);
    std::string tag;
    bool logEvents = true;
    int enterCount = 0;
    int exitCount = 0;
    /// Colliders inside now.
    int inside = 0;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

  private:
    bool counts(const Collider& other) const;
};

/// Registers RigidBody, the colliders (box, sphere, capsule, cylinder, mesh), CharacterController and
/// TriggerEvents.
void registerPhysicsTypes(Registry& registry);

}  // namespace engine
