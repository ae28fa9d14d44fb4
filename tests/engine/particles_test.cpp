/*
 * Follows particles from emission to retirement: how many an emitter releases, how they move, and
 * which limits apply. The tests load scenes with emitters, run frames, and read counts from two
 * places, the emitter for its own particles and the world's particle module for the store as a
 * whole. The counts part when an emitter is destroyed, since its particles live on in the module.
 */
#include "platform/engine/render/particles.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// The fields follow a comma, so they must not be empty. Text in extra lands after the emitter's
// object and must bring its own leading comma.
std::string sceneWith(const std::string& emitterFields, const std::string& extra = "") {
    return R"({"objects": [{"name": "E", "components": [{"type": "ParticleEmitter", )" + emitterFields +
           "}]}" + extra + "]}";
}

// The result is used unchecked: the path must name an object that has an emitter.
engine::ParticleEmitter& emitter(TestWorld& w, const std::string& path = "/E") {
    return *w.object(path).getComponent<engine::ParticleEmitter>();
}

engine::ParticleModule& particles(TestWorld& w) {
    return *engine::ParticleModule::of(w.world());
}

TEST(Particles, ABurstLivesItsLifetimeAndThenRetires) {
    TestWorld w;
    // No jitter, so all 40 retire together and the counts below can be exact.
    ASSERT_TRUE(w.loadScene(sceneWith(R"("burst": 40, "lifetime": 0.5, "lifetimeJitter": 0)")));
    w.frames(1);
    EXPECT_EQ(emitter(w).alive(), 40);
    EXPECT_EQ(particles(w).alive(), 40u);
    w.frames(20);  // a third of a second
    EXPECT_EQ(emitter(w).alive(), 40);
    // 41 frames in all come to about 0.68 s, past the lifetime of 0.5 s.
    w.frames(20);
    EXPECT_EQ(emitter(w).alive(), 0);
    EXPECT_EQ(particles(w).alive(), 0u);
}

TEST(Particles, AStoppedClockHoldsThemStill) {
    TestWorld w;
    ASSERT_TRUE(
        w.loadScene(sceneWith(R"("burst": 5, "rate": 30, "lifetime": 0.2, "speed": 3, "spread": 0)")));
    w.frames(1);
    const engine::Vec3 before = particles(w).at(0).position;
    w->time().setScale(0);
    w.frames(120);
    EXPECT_EQ(emitter(w).alive(), 5);  // neither aged nor joined by the rate's particles
    EXPECT_EQ(particles(w).at(0).position, before);
}

TEST(Particles, TheRateBuildsUpAcrossFrames) {
    TestWorld w;
    // 45 a second: less than one a frame at 60 frames a second.
    ASSERT_TRUE(w.loadScene(sceneWith(R"("rate": 45, "lifetime": 10)")));
    w.frames(120);
    // 45 / 60 is 0.75 of a particle a frame. The fraction has to carry over to reach 45 * 2 = 90;
    // dropping it would give none.
    EXPECT_NEAR(emitter(w).alive(), 90, 1);
    emitter(w).emitting = false;
    w.frames(60);
    // The lifetime of 10 s outlasts the test, so the count neither grows nor falls once emission
    // is off.
    EXPECT_NEAR(emitter(w).alive(), 90, 1);
}

TEST(Particles, TheyLeaveAlongTheForwardAndFallWithGravity) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(R"({"objects": [{"name": "E", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "ParticleEmitter", "burst": 1, "speed": 6, "speedJitter": 0, "spread": 0,
        "lifetime": 5}]},
        {"name": "G", "components": [{"type": "ParticleEmitter", "burst": 1, "speed": 0, "gravity": 1,
        "lifetime": 5}]}]})"));
    w.frames(1);
    w.frames(60);
    // Turned a quarter round y, forward is +x: about 6 m along it after a second.
    const engine::ParticleModule& p = particles(w);
    ASSERT_EQ(p.alive(), 2u);
    for (std::size_t i = 0; i < p.alive(); ++i) {
        const engine::ParticleModule::View v = p.at(i);
        // The two are told apart by motion, so their order in the store does not matter. The one
        // without gravity keeps a vertical speed of exactly 0.
        if (v.velocity.y == 0.0f) {
            // It starts at x = 1 and travels 6 m in the second.
            EXPECT_NEAR(v.position.x, 7.0f, 0.15f);
            EXPECT_NEAR(v.position.y, 2.0f, 1e-4f);
            EXPECT_NEAR(v.position.z, 3.0f, 1e-4f);
        } else {
            EXPECT_NEAR(v.velocity.y, -9.81f, 0.2f);
            // Falling from rest for one second covers half of 9.81, about 4.9 m.
            EXPECT_NEAR(v.position.y, -4.9f, 0.3f);
        }
    }
}

TEST(Particles, AFrameSpawnsNoMoreThanItsBudgetAndTheStoreNoMoreThanItHolds) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(sceneWith(R"("burst": 100000, "lifetime": 100)")));
    w.frames(1);
    EXPECT_EQ(particles(w).alive(), static_cast<std::size_t>(engine::ParticleModule::kSpawnBudgetPerFrame));
    // What the budget refuses is counted as dropped.
    EXPECT_EQ(particles(w).dropped(), 100000u - engine::ParticleModule::kSpawnBudgetPerFrame);
    // Twenty calls ask for 100000 particles, and a lifetime of 100 s lets none retire, so the
    // store fills up and stays at its capacity.
    for (int i = 0; i < 20; ++i) {
        emitter(w).emit(5000);
        w.frames(1);
    }
    EXPECT_EQ(particles(w).alive(), engine::ParticleModule::kCapacity);
}

TEST(Particles, SmokeOutlivesItsEmitterButNotTheScene) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(sceneWith(R"("burst": 12, "lifetime": 3)")));
    w.frames(1);
    w->destroy(&w.object("/E"));
    w.frames(2);
    EXPECT_EQ(particles(w).alive(), 12u);
    ASSERT_TRUE(w.loadScene(sceneWith(R"("burst": 3, "lifetime": 3)")));
    w.frames(1);
    // 3 and not 15: loading a scene clears the 12 left over from the old one.
    EXPECT_EQ(particles(w).alive(), 3u);
    EXPECT_EQ(emitter(w).alive(), 3);
}

TEST(Particles, EmitFromAScenarioCallAddsABurst) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene(sceneWith(R"("burst": 4, "lifetime": 3)")));
    w.frames(1);
    w->callHandler(emitter(w), "emit", 6.0);
    // Without a number the handler emits the emitter's own burst of 4, hence 4 + 6 + 4.
    w->callHandler(emitter(w), "emit", std::nullopt);
    w.frames(1);
    EXPECT_EQ(emitter(w).alive(), 4 + 6 + 4);
}

}  // namespace
