/*
 * Copies the named input axes into its own fields each frame and hands them to the vehicle
 * controllers it holds. The list is rebuilt on enabling and again when a player vehicle spawns, so
 * onFrame need not search the scene. For each controller, feed decides anew every frame whether it
 * takes the input. The subscription made in onEnable is dropped in onDisable.
 */
#include "levels/vehicles/car_controls.h"

#include <algorithm>

#include "platform/describe.h"

engine::WorldStatic<engine::Ref<CarControls>> CarControls::instance;

void CarControls::onFirstFrame() {
    instance = this;
}

void CarControls::onEnable() {
    // The callback holds a reference instead of a bare pointer, so a spawn reported once the
    // component is gone finds null and does nothing.
    engine::Ref<CarControls> self(this);
    spawnSubscription = vehicle::onPlayerVehicleSpawned(world(), [self](vehicle::VehicleController& spawned) {
        if (CarControls* c = self.get()) c->onVehicleSpawned(spawned);
    });
    // Picks up the vehicles that were live before the subscription was made.
    GetVehicles();
}

void CarControls::onDisable() {
    vehicle::removePlayerVehicleSpawned(world(), spawnSubscription);
    spawnSubscription = 0;
}

void CarControls::GetVehicles() {
    carControllers.clear();
    for (vehicle::VehicleController* c : vehicle::liveVehicles(world())) carControllers.emplace_back(c);
}

void CarControls::onVehicleSpawned(vehicle::VehicleController& controller) {
    // An AI vehicle takes no input from here, so its spawn needs no rebuild. Rebuilding the list,
    // rather than appending to it, avoids listing a controller twice.
    if (controller.aiDriven) return;
    GetVehicles();
}

float CarControls::GetInput(input::TouchButton* button) const {
    return button ? button->input() : 0.0f;
}

void CarControls::ChangeCamera() {}

void CarControls::ChangeController(int) {}

void CarControls::onFrame() {
    const float gasBrake = input::axis(world(), gas_brake);
    gasInput = gasBrake;
    // Only the negative half of the axis brakes: -0.4 gives 0.4, and 0.7 clamps to 0.
    brakeInput = std::clamp(-gasBrake, 0.0f, 1.0f);
    handbrakeInput = input::axis(world(), handbrake);
    steerInput = input::axis(world(), steer);
    for (const auto& ref : carControllers)
        if (vehicle::VehicleController* controller = ref.get()) feed(*controller);
}

void CarControls::feed(vehicle::VehicleController& controller) const {
    // GetVehicles does not filter out AI vehicles, so they are turned away here; a skipped
    // controller keeps the inputs it had.
    if (!controller.canControl || controller.aiDriven) return;
    controller.gasInput = gasInput;
    controller.brakeInput = brakeInput;
    controller.steerInput = steerInput + steeringWheelInput + gyroInput;
    controller.handbrakeInput = handbrakeInput;
    controller.boostInput = NOSInput;
}

void CarControls::describe(engine::Describe<CarControls>& d) {
    d.field("carControllers", &CarControls::carControllers)
        .field("gasButton", &CarControls::gasButton)
        .field("brakeButton", &CarControls::brakeButton)
        .field("leftButton", &CarControls::leftButton)
        .field("rightButton", &CarControls::rightButton)
        .field("handbrakeButton", &CarControls::handbrakeButton)
        .field("NOSButton", &CarControls::NOSButton)
        .field("steeringWheel", &CarControls::steeringWheel)
        .field("gearButton", &CarControls::gearButton)
        .field("gasInput", &CarControls::gasInput)
        .field("brakeInput", &CarControls::brakeInput)
        .field("steerInput", &CarControls::steerInput)
        .field("steeringWheelInput", &CarControls::steeringWheelInput)
        .field("handbrakeInput", &CarControls::handbrakeInput)
        .field("NOSInput", &CarControls::NOSInput)
        .field("gyroInput", &CarControls::gyroInput)
        .field("orgBrakeButtonPos", &CarControls::orgBrakeButtonPos)
        .field("steer", &CarControls::steer)
        .field("gas_brake", &CarControls::gas_brake)
        .field("handbrake", &CarControls::handbrake)
        .field("instance", &CarControls::instance)
        .handler("GetVehicles", &CarControls::GetVehicles)
        .handler("ChangeCamera", &CarControls::ChangeCamera)
        .handler("ChangeController", &CarControls::ChangeController);
}
