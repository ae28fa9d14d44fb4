#pragma once
// The physics module: owns the Bullet world, keeps it in step with the scene's colliders, bodies and
// transforms, and raises trigger and contact events. Engine-internal; game code uses physics.h.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/physics/physics.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;

namespace engine {

class PhysicsModule : public EngineModule {
  public:
    explicit PhysicsModule(World& world);
    ~PhysicsModule() override;

    void physicsStep(float dt) override;
    void componentDestroyed(Component& c) override;

    /// Scene queries (see Physics).
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, TriggerQuery triggers);
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                    float maxDistance, std::uint32_t layerMask, TriggerQuery triggers);
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    /// Components report their changes; before the next step or query the module rebuilds the
    /// Bullet side of what changed, and of nothing else.
    /// `events`: pairs the collider leaves end at the next step (not while it is being freed).
    void colliderLive(Collider& c, bool live, bool events = true);
    void bodyLive(RigidBody& b, bool live);
    void colliderChanged(Collider& c);
    void bodyChanged(RigidBody& b);
    /// Changes reported and not yet applied.
    bool structurePending() const;
    /// Brings the Bullet side up to date with the scene (structure and moved transforms).
    void sync();

    /// For the vehicle package: the Bullet world and a body's Bullet object (null when not simulated).
    btDiscreteDynamicsWorld* bulletWorld();
    btRigidBody* bulletBody(RigidBody& b);
    /// The collider a Bullet object and child shape index stand for, or null.
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
    /// Moves a character controller's capsule; see CharacterController::move.
    int moveCharacter(CharacterController& cc, const Vec3& motion, bool& grounded);
    /// Number of steps run so far.
    std::uint64_t steps() const { return steps_; }

    struct Impl;

  private:
    void prepare();

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    std::uint64_t steps_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t syncedFrame_ = ~0ull;
    std::uint64_t syncedStep_ = ~0ull;
};

/// The physics module of a world, or null.
PhysicsModule* physicsOf(World& world);

}  // namespace engine
