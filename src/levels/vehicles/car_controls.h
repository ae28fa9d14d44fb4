#pragma once
// The bridge from the on-screen controls to the player's vehicles: reads the named axes every frame
// and feeds every player-driven vehicle controller of the scene.
#include <string>
#include <vector>

#include "platform/engine_fwd.h"
#include "platform/input.h"
#include "platform/vehicle.h"

class CarControls : public engine::Behaviour {
  public:
    std::vector<engine::Ref<vehicle::VehicleController>> carControllers;
    engine::Ref<input::TouchButton> gasButton;
    engine::Ref<input::TouchButton> brakeButton;
    engine::Ref<input::TouchButton> leftButton;
    engine::Ref<input::TouchButton> rightButton;
    engine::Ref<input::TouchButton> handbrakeButton;
    engine::Ref<input::TouchButton> NOSButton;
    engine::Ref<input::TouchJoystick> steeringWheel;
    engine::Ref<engine::SceneObject> gearButton;
    std::string steer;
    std::string gas_brake;
    std::string handbrake;
    static engine::WorldStatic<engine::Ref<CarControls>> instance;

    void onFirstFrame() override;
    void onFrame() override;
    void onEnable() override;
    void onDisable() override;
    /// Replaces `carControllers` with every live vehicle controller of the scene.
    void GetVehicles();
    /// The current input value of an on-screen button, or 0 without one.
    float GetInput(input::TouchButton* button) const;
    void ChangeCamera();
    void ChangeController(int index);
    static void describe(engine::Describe<CarControls>& d);

  private:
    void onVehicleSpawned(vehicle::VehicleController& controller);
    void feed(vehicle::VehicleController& controller) const;
    float gasInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float steeringWheelInput = 0;
    float handbrakeInput = 0;
    float NOSInput = 1.0f;
    float gyroInput = 0;
    engine::Vec3 orgBrakeButtonPos{0, 0, 0};
    int spawnSubscription = 0;
};
