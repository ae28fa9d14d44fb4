#pragma once
// The helicopter's flight set: the key panel that samples eight held keys every physics step, the
// flight model that turns them into lift, yaw, forward thrust and a tilt of the body, and the rotor
// spinners driven by the engine force.
#include <cstdint>
#include <span>
#include <vector>

#include "levels/callbacks.h"
#include "platform/engine.h"

enum class PressedKeyCode : std::int32_t {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};
std::span<const engine::EnumEntry> enumEntries(PressedKeyCode*);

/// Reads the held keys (keyboard, or on-screen buttons mapped to the same key codes) once in every
/// physics step and hands them to its `KeyPressed` subscribers.
class ControlPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> MusicSound;
    Callback<std::span<const PressedKeyCode>> KeyPressed;

    void onCreate() override;
    void onPhysicsStep() override;
    static void describe(engine::Describe<ControlPanel>& d);

  private:
    int SpeedUp = 32;
    int SpeedDown = 'c';
    int Forward = 'w';
    int Back = 's';
    int Left = 'a';
    int Right = 'd';
    int TurnLeft = 'q';
    int TurnRight = 'e';
    int MusicOffOn = 'm';
    std::vector<int> keyCodes;
};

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

class HelicopterController : public engine::Behaviour {
  public:
    engine::Ref<::ControlPanel> ControlPanel;
    engine::Ref<engine::RigidBody> HelicopterModel;
    engine::Ref<HeliRotorController> MainRotorController;
    engine::Ref<HeliRotorController> SubRotorController;
    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;
    float TurnTiltForce = 30;
    float EffectiveHeight = 100;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    bool IsOnGround = true;

    float EngineForce() const { return _engineForce; }
    void setEngineForce(float value);
    /// The input integrator: the engine keys always, the direction and turn keys only in the air.
    void OnKeyPressed(std::span<const PressedKeyCode> obj);
    void LiftProcess();
    void MoveProcess();
    void TiltProcess();

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(engine::Collider& other) override;
    void onContactEnd(engine::Collider& other) override;
    void onDestroy() override;
    static void describe(engine::Describe<HelicopterController>& d);

    engine::Vec2 input() const { return hMove; }
    engine::Vec2 tilt() const { return hTilt; }

  private:
    float _engineForce = 0;
    engine::Vec2 hMove{0, 0};
    engine::Vec2 hTilt{0, 0};
    float hTurn = 0;
    int keySubscription = 0;
    engine::Ref<::ControlPanel> subscribedPanel;
};
