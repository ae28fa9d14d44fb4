#include "levels/player/vehicle_seat.h"

#include "flow/game_manager.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

void VehicleSeat::describe(engine::Describe<VehicleSeat>& d) {
    d.field("canEnter", &VehicleSeat::canEnter)
        .field("enterDistance", &VehicleSeat::enterDistance)
        .field("controls", &VehicleSeat::controls)
        .field("camera", &VehicleSeat::camera)
        .field("sightPoint", &VehicleSeat::sightPoint)
        .field("exitPoints", &VehicleSeat::exitPoints);
}
