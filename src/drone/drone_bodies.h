#pragma once
// The four drone bodies: each measures the ground under its drone every frame, spins its rotors or
// ring while airborne and switches the rotor sound on take-off and landing.
#include "drone/drone_contracts.h"
#include "platform/engine.h"

/// What the four bodies share: the last ground measurement, the model's y scale, the sound switch and
/// the per-frame cycle; each body adds its model and how it spins.
class DroneBody : public FlyingDroneSpecificScript {
  public:
    bool OnGround() override { return isOnGround; }
    float DistanceFromGround() override { return distFromGround; }
    float HeightOfGround() override { return heightOfGround; }

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<DroneBody>& d);

    bool isOnGround = false;
    float distFromGround = engine::Physics::kInfinity;
    float heightOfGround = engine::Physics::kInfinity;
    float yScale = 1;
    bool soundPlaying = true;
    float rotRate = 1000;
    float rayStart = 0.4f;
    float rayLength = 0.3f;

  protected:
    /// Turns the rotors (or the ring) by the frame's share of rotRate.
    virtual void spin(float t) = 0;
    /// Before the measurement of each frame.
    virtual void beforeMeasuring() {}
};

class QuadCopterScript : public DroneBody {
  public:
    QuadCopterScript();
    engine::Ref<engine::SceneObject> blade1, blade2, blade3, blade4;
    static void describe(engine::Describe<QuadCopterScript>& d);

  protected:
    void spin(float t) override;
};

class DomeDroneScript : public DroneBody {
  public:
    engine::Ref<engine::SceneObject> blade1, blade2;
    static void describe(engine::Describe<DomeDroneScript>& d);

  protected:
    // The blades follow the pilot's climb input: 800 to 1800 degrees a second rising, -800 to 200 sinking.
    void beforeMeasuring() override;
    void spin(float t) override;
};

class FlyingSaucerScript : public DroneBody {
  public:
    FlyingSaucerScript();
    void onFirstFrame() override;
    static void describe(engine::Describe<FlyingSaucerScript>& d);

    engine::Ref<engine::SceneObject> assembly;

  protected:
    void spin(float t) override;
};

class ThirdPartyDroneScript : public DroneBody {
  public:
    engine::Ref<engine::SceneObject> blade1, blade2, blade3, blade4;
    static void describe(engine::Describe<ThirdPartyDroneScript>& d);

  protected:
    void spin(float t) override;
};
