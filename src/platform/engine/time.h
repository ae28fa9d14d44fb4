#pragma once
// The world's clock: scaled and unscaled frame time, the physics step and the time scale.
#include <cstdint>
#include <random>

namespace engine {

class Time {
  public:
    /// Scaled time of this frame (the physics step inside onPhysicsStep).
    float delta() const { return inPhysicsStep_ ? physicsDelta_ : delta_; }
    float unscaledDelta() const { return unscaledDelta_; }
    /// The fixed physics step, in scaled seconds.
    float physicsDelta() const { return physicsDelta_; }
    void setPhysicsDelta(float step) { physicsDelta_ = step; }
    /// Scaled game time since the world started.
    double now() const { return now_; }
    double unscaledNow() const { return unscaledNow_; }
    float scale() const { return scale_; }
    /// 0 stops physics steps and scaled waits; negative values are taken as 0.
    void setScale(float s) { scale_ = s < 0 ? 0 : s; }
    std::uint64_t frameCount() const { return frame_; }

  private:
    friend class World;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float physicsDelta_ = 0.02f;
    double now_ = 0;
    double unscaledNow_ = 0;
    float scale_ = 1;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

/// The game's random numbers; `seed` makes a run repeatable.
class Random {
  public:
    void seed(std::uint32_t s) { engine_.seed(s); }
    /// Uniform in [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
    /// Uniform float in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }
    /// Uniform integer in [min, max); min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }

  private:
    std::mt19937 engine_{12345u};
};

/// The global audio pause, read by every audio source.
class Audio {
  public:
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

  private:
    bool paused_ = false;
};

}  // namespace engine
