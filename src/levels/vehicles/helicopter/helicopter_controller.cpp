/*
 * Turns held keys into flight. On the first frame the controller subscribes to the key panel; each
 * delivery of keys then changes the engine force and the stick position hMove. Every physics step
 * the three process methods read those two values and apply lift, yaw torque, thrust and tilt to
 * the body. Contacts switch IsOnGround, which blocks steering while it is set. Setting the engine
 * force also updates both rotors and the HUD text.
 */
#include "levels/vehicles/helicopter/helicopter_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/vehicles/helicopter/control_panel.h"
#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "levels/vehicles/helicopter/ui_game_controller.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace {

// The share t is clamped, so a large step or factor stops at b instead of passing it.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The step toward 0 of an axis nobody pushes.
float towardCentre(float axis, float dt) {
    // This is a change to add, not a new axis value. A full deflection of 1 takes about a second
    // to fade, the same rate at which a held key builds it up.
    if (axis > 0) return -dt;
    if (axis < 0) return dt;
    return 0;
}

}  // namespace

void HelicopterController::setEngineForce(float value) {
    // Force 12.5 turns the main rotor at 1000 degrees a second and the tail at 500. The main rotor
    // reaches its cap of 3000 at force 37.5, while the force used for lift can go on rising.
    if (HeliRotorController* main = MainRotorController.get()) main->setRotarSpeed(value * 80);
    if (HeliRotorController* tail = SubRotorController.get()) tail->setRotarSpeed(value * 40);
    // The HUD and its label are optional; the force is stored below either way.
    UIGameController* hud = UIGameController::runtime.get();
    if (hud && hud->EngineForceView.get())
        hud->EngineForceView->text =
            "Engine value [ " + std::to_string(static_cast<int>(std::trunc(value))) + " ] ";
    _engineForce = value;
}

void HelicopterController::OnKeyPressed(std::span<const PressedKeyCode> obj) {
    const float dt = time().physicsDelta();
    // Both axes start out drifting back to centre. A direction key replaces that step rather than
    // adding to it, so of two opposite keys the later one in the list wins.
    float sY = towardCentre(hMove.y, dt);
    float sX = towardCentre(hMove.x, dt);
    engine::RigidBody* body = HelicopterModel.get();
    const float m = body ? body->mass() : 0;
    for (PressedKeyCode key : obj) {
        switch (key) {
            case PressedKeyCode::SpeedUpPressed:
                // The change is per delivery, not scaled by time: at 50 physics steps a second,
                // holding the key adds 5 a second.
                setEngineForce(EngineForce() + 0.1f);
                continue;
            case PressedKeyCode::SpeedDownPressed:
                setEngineForce(EngineForce() - 0.12f);
                // From 0.05 the step gives -0.07, which is then set to 0. Going through the setter
                // again keeps the rotors and the read-out in line with the stored force.
                if (EngineForce() < 0) setEngineForce(0);
                continue;
            default:
                break;
        }
        // This test comes after the engine keys so that the helicopter can still build up lift and
        // take off from the ground.
        if (IsOnGround) continue;
        switch (key) {
            case PressedKeyCode::ForwardPressed:
                sY = dt;
                break;
            case PressedKeyCode::BackPressed:
                sY = -dt;
                break;
            case PressedKeyCode::LeftPressed:
                sX = -dt;
                break;
            case PressedKeyCode::RightPressed:
                sX = dt;
                break;
            case PressedKeyCode::TurnLeftPressed:
                // Forward or backward stick weakens the turn: with the default 1.3 the torque is
                // 1.3 times the mass at centre and 0.3 times at full stick. The mass factor keeps
                // the response alike for light and heavy bodies.
                if (body)
                    body->addRelativeTorque(engine::Vec3(0, -(turnForcePercent - std::abs(hMove.y)) * m, 0));
                break;
            case PressedKeyCode::TurnRightPressed:
                if (body)
                    body->addRelativeTorque(engine::Vec3(0, (turnForcePercent - std::abs(hMove.y)) * m, 0));
                break;
            default:
                break;
        }
    }
    hMove.x = std::clamp(hMove.x + sX, -1.0f, 1.0f);
    hMove.y = std::clamp(hMove.y + sY, -1.0f, 1.0f);
}

void HelicopterController::LiftProcess() {
    engine::RigidBody* body = HelicopterModel.get();
    if (!body) return;
    const float h = body->transform().position().y;
    // Lift fades linearly with world height, reaching nothing at EffectiveHeight, which gives each
    // engine force its own hover height. With gravity at 10, a level body at force 20 balances at
    // a share of 0.5, so at height 50 of 100.
    const float t = 1.0f - std::clamp(h / EffectiveHeight, 0.0f, 1.0f);
    body->addRelativeForce(engine::Vec3(0, lerp(0, EngineForce(), t) * body->mass(), 0));
}

void HelicopterController::MoveProcess() {
    engine::RigidBody* body = HelicopterModel.get();
    if (!body) return;
    const float dt = time().physicsDelta();
    const float m = body->mass();
    // Forward stick softens the sideways turn: with the defaults, full right gives 3 without
    // forward stick and 3 * (1.5 - 1) = 1.5 at full forward. Backward stick counts as none here.
    const float turn = TurnForce * lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)),
                                        std::max(0.0f, hMove.y));
    // TurnForce sets both the size of the turn and how fast hTurn catches up with it, here by 0.06
    // of the gap in a 0.02 s step.
    hTurn = lerp(hTurn, turn, dt * TurnForce);
    body->addRelativeTorque(engine::Vec3(0, hTurn * m, 0));
    // Backward stick gives no thrust; it acts through the tilt, which leans the lift backwards.
    body->addRelativeForce(engine::Vec3(0, 0, std::max(0.0f, hMove.y * ForwardForce * m)));
}

void HelicopterController::TiltProcess() {
    engine::RigidBody* body = HelicopterModel.get();
    if (!body) return;
    const float dt = time().physicsDelta();
    // The tilt closes a share dt of its gap each step, so it trails the stick by about a second.
    // Full stick aims for 20 degrees of pitch or 30 of roll by default.
    hTilt.x = lerp(hTilt.x, hMove.x * TurnTiltForce, dt);
    hTilt.y = lerp(hTilt.y, hMove.y * ForwardTiltForce, dt);
    engine::Transform& t = body->transform();
    // Pitch and roll are overwritten each step, while yaw is read back so that the torques keep
    // control of it.
    t.setLocalEulerAngles(engine::Vec3(hTilt.y, t.localEulerAngles().y, -hTilt.x));
}

void HelicopterController::onFirstFrame() {
    ::ControlPanel* panel = ControlPanel.get();
    if (!panel) return;
    // The callback holds a Ref and checks it and isLive before use, so keys are not handled for a
    // controller that is no longer live.
    const engine::Ref<HelicopterController> self(this);
    keySubscription = panel->KeyPressed.subscribe([self](std::span<const PressedKeyCode> keys) {
        if (HelicopterController* h = self.get(); h && h->isLive()) h->OnKeyPressed(keys);
    });
    // ControlPanel is public and can be pointed elsewhere later; the subscription number must go
    // back to the panel that issued it, in onDestroy.
    subscribedPanel = ControlPanel;
}

void HelicopterController::onPhysicsStep() {
    LiftProcess();
    MoveProcess();
    TiltProcess();
}

void HelicopterController::onContactBegin(engine::Collider&) {
    IsOnGround = true;
}

void HelicopterController::onContactEnd(engine::Collider&) {
    IsOnGround = false;
}

void HelicopterController::onDestroy() {
    if (::ControlPanel* panel = subscribedPanel.get()) panel->KeyPressed.unsubscribe(keySubscription);
}

void HelicopterController::describe(engine::Describe<HelicopterController>& d) {
    d.field("ControlPanel", &HelicopterController::ControlPanel)
        .field("HelicopterModel", &HelicopterController::HelicopterModel)
        .field("MainRotorController", &HelicopterController::MainRotorController)
        .field("SubRotorController", &HelicopterController::SubRotorController)
        .field("TurnForce", &HelicopterController::TurnForce)
        .field("ForwardForce", &HelicopterController::ForwardForce)
        .field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
        .field("TurnTiltForce", &HelicopterController::TurnTiltForce)
        .field("EffectiveHeight", &HelicopterController::EffectiveHeight)
        .field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
        .field("turnForcePercent", &HelicopterController::turnForcePercent)
        .field("_engineForce", &HelicopterController::_engineForce)
        .field("hMove", &HelicopterController::hMove)
        .field("hTilt", &HelicopterController::hTilt)
        .field("hTurn", &HelicopterController::hTurn)
        .field("IsOnGround", &HelicopterController::IsOnGround)
        .handler("EngineForce", &HelicopterController::setEngineForce)
        .handler("LiftProcess", &HelicopterController::LiftProcess)
        .handler("MoveProcess", &HelicopterController::MoveProcess)
        .handler("TiltProcess", &HelicopterController::TiltProcess);
}
