/*
 * Simulates particles in one shared pool fed by emitters. An emitter only queues spawn requests;
 * once a frame the module turns those and the steady rate into particles, then ages and moves the
 * whole pool. Particles copy their settings at birth but keep a pointer back to their emitter,
 * whose live count must go up and down with them. Destroying an emitter or unloading a scene
 * therefore has to settle those pointers and counts.
 */
#include "platform/engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/describe.h"

namespace engine {

namespace {

// The numbers must match the order of the ParticleLook enumerators.
constexpr EnumEntry kLooks[] = {
    {"Puff", 0}, {"Flame", 1}, {"Spark", 2}, {"Debris", 3}, {"Mark", 4},
};

constexpr float kGravity = -9.81f;

}  // namespace

std::span<const EnumEntry> enumEntries(ParticleLook*) {
    return kLooks;
}

void ParticleEmitter::emit(int count) {
    // Requests add up until the next advance. A negative burst counts as 0, so it cannot cancel
    // spawns already queued.
    pending_ += count < 0 ? std::max(burst, 0) : count;
}

float ParticleEmitter::emitHandler(float count) {
    // Fractions are cut off, so 2.9 asks for 2; zero or less asks for the burst.
    emit(count > 0 ? static_cast<int>(count) : -1);
    return static_cast<float>(pending_);
}

void ParticleEmitter::onEnable() {
    // Forgetting the old position keeps an emitter that was moved while disabled from laying a
    // trail across the gap.
    hasLastPosition_ = false;
    carry_ = 0.0f;
    if (burstOnEnable) emit();
    world().liveChanged<ParticleEmitter>();
}

void ParticleEmitter::onDisable() {
    world().liveChanged<ParticleEmitter>();
}

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("look", &ParticleEmitter::look)
        .field("rate", &ParticleEmitter::rate)
        .field("emitting", &ParticleEmitter::emitting)
        .field("burst", &ParticleEmitter::burst)
        .field("burstOnEnable", &ParticleEmitter::burstOnEnable)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("lifetimeJitter", &ParticleEmitter::lifetimeJitter)
        .field("speed", &ParticleEmitter::speed)
        .field("speedJitter", &ParticleEmitter::speedJitter)
        .field("spread", &ParticleEmitter::spread)
        .field("radius", &ParticleEmitter::radius)
        .field("velocity", &ParticleEmitter::velocity)
        .field("inheritVelocity", &ParticleEmitter::inheritVelocity)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("sizeStart", &ParticleEmitter::sizeStart)
        .field("sizeEnd", &ParticleEmitter::sizeEnd)
        .field("colorStart", &ParticleEmitter::colorStart)
        .field("colorEnd", &ParticleEmitter::colorEnd)
        .field("alive", &ParticleEmitter::alive_)
        .handler("emit", &ParticleEmitter::emitHandler);
}

void ParticleModule::afterRoutines() {
    const float dt = world_.time().delta();
    // One budget is shared by all emitters, so those early in the list can use it up. Spawning
    // comes before integrating, so new particles already age and move in this frame; with dt 0
    // queued bursts still appear but nothing moves.
    int budget = kSpawnBudgetPerFrame;
    for (ParticleEmitter* e : world_.liveOfType<ParticleEmitter>()) advanceEmitter(*e, dt, budget);
    if (dt > 0.0f) integrate(dt);
}

void ParticleModule::componentDestroyed(Component& c) {
    // Particles outlive their emitter (a blast's smoke after its object is gone); only the count by
    // emitter forgets it.
    auto* e = dynamic_cast<ParticleEmitter*>(&c);
    // A count of 0 means no particle points here, which saves the scan. Otherwise the pointers
    // must be cleared, or integrate would later write through them to a destroyed object.
    if (!e || e->alive_ == 0) return;
    for (Particle& p : particles_)
        if (p.emitter == e) p.emitter = nullptr;
}

void ParticleModule::sceneUnloaded() {
    // Must happen before the clear, since these particles will no longer reach the decrement in
    // integrate.
    for (const Particle& p : particles_)
        if (p.emitter) p.emitter->alive_ = 0;
    particles_.clear();
}

void ParticleModule::advanceEmitter(ParticleEmitter& e, float dt, int& budget) {
    const Vec3 now = e.transform().position();
    const Vec3 from = e.hasLastPosition_ ? e.lastPosition_ : now;
    // On the first advance from equals now, so nothing is carried; the dt test avoids dividing by
    // zero while paused.
    const Vec3 carried = dt > 0.0f ? (now - from) / dt * e.inheritVelocity : Vec3(0);
    e.lastPosition_ = now;
    e.hasLastPosition_ = true;
    int count = e.pending_;
    // Cleared even if the budget then runs out, so dropped spawns are not retried next frame.
    e.pending_ = 0;
    if (e.emitting && e.rate > 0.0f && dt > 0.0f) {
        // Keeps the fraction between frames: at 50 a second and 0.016 s, the first frame builds up
        // 0.8 and spawns none, the second reaches 1.6, spawns one and keeps 0.6.
        e.carry_ += e.rate * dt;
        const float whole = std::floor(e.carry_);
        e.carry_ -= whole;
        count += static_cast<int>(std::min(whole, static_cast<float>(kCapacity)));
    }
    for (int i = 0; i < count; ++i) {
        if (budget <= 0 || alive() >= kCapacity) {
            dropped_ += static_cast<std::uint64_t>(count - i);
            return;
        }
        --budget;
        // Spread along the path moved this frame, so a fast emitter leaves a trail, not clumps.
        const float along = count > 1 ? (i + 0.5f) / static_cast<float>(count) : 1.0f;
        // Four spawns land at 0.125, 0.375, 0.625 and 0.875 of the path; a lone one sits at the
        // current position.
        spawn(e, from + (now - from) * along, carried);
    }
}

void ParticleModule::spawn(ParticleEmitter& e, const Vec3& at, const Vec3& carried) {
    const Transform& t = e.transform();
    // A direction within the cone round the forward, uniform over the cap of the sphere.
    const float spread = std::clamp(e.spread, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    // Picking the cosine evenly, not the angle, is what spreads directions evenly by area. A
    // spread of 180 gives cosines from 1 down to -1, the full sphere.
    const float cosAngle = 1.0f - random01() * (1.0f - std::cos(spread));
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float turn = random01() * 2.0f * std::numbers::pi_v<float>;
    const Vec3 dir =
        t.forward() * cosAngle + (t.right() * std::cos(turn) + t.up() * std::sin(turn)) * sinAngle;
    const float jitter = 1.0f + (random01() * 2.0f - 1.0f) * e.speedJitter;
    Vec3 offset(0);
    if (e.radius > 0.0f)
        offset = Vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) * (2.0f * e.radius);
    // The floor keeps life positive even when the jitter exceeds 1, and at() divides by it.
    const float life = std::max(0.02f, e.lifetime * (1.0f + (random01() * 2.0f - 1.0f) * e.lifetimeJitter));
    particles_.push_back(Particle{at + offset, dir * (e.speed * jitter) + e.velocity + carried, 0.0f, life,
                                  e.sizeStart, e.sizeEnd, e.gravity * kGravity, std::max(e.drag, 0.0f),
                                  e.colorStart, e.colorEnd, e.look, &e});
    ++e.alive_;
}

void ParticleModule::integrate(float dt) {
    std::size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            if (p.emitter) --p.emitter->alive_;
            // The last particle fills the gap, so i stays put to let it be processed too. p must
            // not be used after the pop.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y += p.gravity * dt;
        // Clamped so that strong drag stops a particle instead of reversing it: drag 20 at dt 0.1
        // would give a factor of -1.
        p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
}

ParticleModule::View ParticleModule::at(std::size_t i) const {
    const Particle& p = particles_[i];
    // Size and colour blend linearly with age, so a size going from 0.3 to 1.0 is 0.65 at half
    // life.
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return View{p.position, p.velocity, p.sizeStart + (p.sizeEnd - p.sizeStart) * t,
                p.colourStart + (p.colourEnd - p.colourStart) * t, p.look};
}

float ParticleModule::random01() {
    // xorshift32: cheap, and the same particles every run of a scenario.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1. The state
    // must not be 0, since these shifts would then yield 0 for good.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void registerParticleTypes(Registry& registry) {
    registry.add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
