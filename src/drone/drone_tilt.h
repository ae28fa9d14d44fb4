#pragma once
// Leans a drone's visible model into its motion, and keeps the drone's own transform upright.
#include <cstdint>
#include <span>

#include "platform/engine_fwd.h"

enum class TiltMode : std::int32_t { Acceleration = 0, Velocity = 1, Bank = 2 };
std::span<const engine::EnumEntry> enumEntries(TiltMode*);

class DroneTiltScript : public engine::Behaviour {
  public:
    TiltMode tiltMode = TiltMode::Acceleration;
    float tiltAccelFactor = 5000;
    float tiltVelocFactor = 50;
    float bankFactor = 25;
    float timeFactor = 0.5f;
    /// The visible model, a child of the drone.
    engine::Ref<engine::SceneObject> assembly;

    // The drone's horizontal position and local yaw at the last three physics steps, oldest first.
    engine::Vec3 p1{0, 0, 0}, p2{0, 0, 0}, p3{0, 0, 0};
    float yaw1 = 0, yaw2 = 0, yaw3 = 0;
    bool p1valid = false, p2valid = false, p3valid = false;
    engine::Vec3 p2projected{0, 0, 0}, accelDir{0, 0, 0}, accelDirWorld{0, 0, 0}, tiltAxis{0, 0, 0};
    float accelMag = 0, velocMag = 0, bankMag = 0, tiltAngle = 0;

    /// One physics step of the lean.
    void onPhysicsStep() override;
    /// After every frame update: the drone's own pitch and roll are zeroed, its yaw kept.
    void onAfterFrame() override;

    static void describe(engine::Describe<DroneTiltScript>& d);

  private:
    void shiftSamples();
};
