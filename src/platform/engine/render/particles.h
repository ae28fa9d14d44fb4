#pragma once
// Particles: emitters on objects spawn short-lived points (smoke, dust, flames, sparks, spray, debris,
// marks on the ground) into one pooled store that the 3D view draws as instanced billboards. They move
// in scaled game time, so a paused game holds its smoke still, and headless runs simulate them too.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"
#include "platform/engine/world.h"

namespace engine {

/// How a particle is drawn: a soft round puff, a glowing flame, a spark stretched along its motion, a
/// hard-edged chip of debris, or a dark mark lying flat on the ground (skid marks, scorch).
enum class ParticleLook { Puff, Flame, Spark, Debris, Mark };
std::span<const EnumEntry> enumEntries(ParticleLook*);

/// Spawns particles from its object's position: `rate` a second while `emitting`, and `burst` at once
/// on `emit()` and (unless told not to) each time it becomes live. They leave along the object's forward
/// within a cone of `spread` degrees (180: every way), then fall with `gravity` and slow with `drag`.
class ParticleEmitter : public Component {
  public:
    ParticleLook look = ParticleLook::Puff;
    /// Particles a second while emitting; game code sets it from speed, throttle and the like.
    float rate = 0.0f;
    bool emitting = true;
    /// Particles spawned at once by `emit()`, and each time the emitter becomes live (a blast) while
    /// `burstOnEnable`.
    int burst = 0;
    bool burstOnEnable = true;
    /// Seconds a particle lives, varied by ±`lifetimeJitter` (a fraction).
    float lifetime = 1.0f;
    float lifetimeJitter = 0.25f;
    /// Start speed along the cone, m/s, varied by ±`speedJitter` (a fraction).
    float speed = 1.0f;
    float speedJitter = 0.3f;
    /// Half-angle of the cone round the object's forward, degrees.
    float spread = 15.0f;
    /// Particles start anywhere within this many metres of the object.
    float radius = 0.0f;
    /// World velocity added to every particle (rising smoke), m/s.
    Vec3 velocity{0, 0, 0};
    /// Fraction of the object's own velocity a particle carries away.
    float inheritVelocity = 0.0f;
    /// Multiple of the world's gravity pulling on each particle (0: none, 1: falls like a stone).
    float gravity = 0.0f;
    /// Fraction of its speed a particle loses a second.
    float drag = 0.0f;
    /// Size in metres at birth and at death.
    float sizeStart = 0.3f;
    float sizeEnd = 1.0f;
    /// Colour at birth and at death (RGBA; alpha fades it).
    Vec4 colorStart{1, 1, 1, 1};
    Vec4 colorEnd{1, 1, 1, 0};

    /// Spawns `count` particles now (a shot's flash, a hit's sparks); `burst` when `count` < 0.
    void emit(int count = -1);
    /// Particles of this emitter alive now (kept by the particle module).
    int alive() const { return alive_; }

    static void describe(Describe<ParticleEmitter>& d);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class ParticleModule;
    float emitHandler(float count);
    /// Spawns waiting for the next advance, and the fraction of a particle the rate has built up.
    int pending_ = 0;
    float carry_ = 0.0f;
    /// Where the object was at the last advance, so a moving emitter lays its trail along its path.
    Vec3 lastPosition_{0, 0, 0};
    bool hasLastPosition_ = false;
    int alive_ = 0;
};

/// The world's particles, one flat store of a fixed capacity. Spawns past the capacity or past the
/// per-frame budget are dropped, so no effect can grow without bound.
class ParticleModule : public EngineModule {
  public:
    static constexpr std::size_t kCapacity = 8192;
    static constexpr int kSpawnBudgetPerFrame = 1024;

    /// One live particle as the renderer reads it.
    struct View {
        Vec3 position;
        Vec3 velocity;
        float size;
        Vec4 colour;
        ParticleLook look;
    };

    explicit ParticleModule(World& world) : world_(world) {}
    /// Spawns, moves and retires particles by the frame's scaled time.
    void afterRoutines() override;
    void componentDestroyed(Component& c) override;
    /// A new scene starts without the old one's smoke.
    void sceneUnloaded() override;

    std::size_t alive() const { return particles_.size(); }
    /// Particles dropped since the start because the store or the frame's budget was full.
    std::uint64_t dropped() const { return dropped_; }
    /// Particle i as drawn now (i < alive()).
    View at(std::size_t i) const;
    /// The module of `world`, or null when the world runs without particles.
    static ParticleModule* of(World& world) { return world.module<ParticleModule>(); }

  private:
    friend class ParticleEmitter;
    void advanceEmitter(ParticleEmitter& e, float dt, int& budget);
    void spawn(ParticleEmitter& e, const Vec3& at, const Vec3& carried);
    void integrate(float dt);
    float random01();

    struct Particle {
        Vec3 position, velocity;
        float age, life, sizeStart, sizeEnd, gravity, drag;
        Vec4 colourStart, colourEnd;
        ParticleLook look;
        /// Null once the emitter is destroyed: a blast's smoke outlives its object.
        ParticleEmitter* emitter;
    };

    World& world_;
    std::uint32_t random_ = 0x9e3779b9u;
    std::uint64_t dropped_ = 0;
    /// In no order: a retired particle is swapped with the last.
    std::vector<Particle> particles_;
};

void registerParticleTypes(Registry& registry);

}  // namespace engine
