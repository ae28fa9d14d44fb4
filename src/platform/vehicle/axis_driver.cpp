/*
 * Feeds named input axes into the VehicleController found on the same object at each physics step,
 * leaving AI-driven or uncontrollable vehicles untouched.
 */
#include <algorithm>

#include "platform/engine/describe.h"
#include "platform/input.h"
#include "platform/vehicle.h"

namespace vehicle {

void AxisDriver::describe(engine::Describe<AxisDriver>& d) {
    d.field("gasAxis", &AxisDriver::gasAxis)
        .field("steerAxis", &AxisDriver::steerAxis)
        .field("handbrakeAxis", &AxisDriver::handbrakeAxis);
}

void AxisDriver::onPhysicsStep() {
    VehicleController* controller = getComponent<VehicleController>();
    if (!controller || !controller->canControl || controller->aiDriven) return;
    engine::World& w = world();
    const float gas = gasAxis.empty() ? 0.0f : input::axis(w, gasAxis);
    controller->gasInput = gas;
    // A pull-back of -0.6 gives gas -0.6 and brake 0.6; pedals() ignores the brake once it is
    // reversing.
    controller->brakeInput = std::clamp(-gas, 0.0f, 1.0f);
    controller->steerInput = steerAxis.empty() ? 0.0f : input::axis(w, steerAxis);
    controller->handbrakeInput = handbrakeAxis.empty() ? 0.0f : input::axis(w, handbrakeAxis);
}

}  // namespace vehicle
