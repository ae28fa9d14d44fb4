#pragma once
// The helicopter's flight model: held keys become lift, yaw, forward thrust and a tilt of the body.
#include <span>

#include "levels/vehicles/helicopter/control_panel.h"
#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "platform/engine_fwd.h"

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
