#pragma once
// A rotor spinner driven by the helicopter's engine force.
#include <cstdint>
#include <span>

#include "platform/engine_fwd.h"

/// Spins a rotor about one of its local axes at `RotarSpeed` degrees per second.
class HeliRotorController : public engine::Behaviour {
  public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };
    Axis RotateAxis = Axis::X;

    float RotarSpeed() const { return _rotarSpeed; }
    /// Clamped to 0 … 3000.
    void setRotarSpeed(float value);
    void onFirstFrame() override;
    void onFrame() override;
    static void describe(engine::Describe<HeliRotorController>& d);

  private:
    float _rotarSpeed = 0;
    float rotateDegree = 0;
    engine::Vec3 OriginalRotate{0, 0, 0};
};
std::span<const engine::EnumEntry> enumEntries(HeliRotorController::Axis*);
