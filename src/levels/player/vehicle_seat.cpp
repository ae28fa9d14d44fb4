/*
 * Registers a seat's settings by name and reports to the world whenever a seat is enabled or
 * disabled, so that the list of live seats can be kept current.
 */
#include "levels/player/vehicle_seat.h"

#include "platform/describe.h"

void VehicleSeat::describe(engine::Describe<VehicleSeat>& d) {
    d.field("canEnter", &VehicleSeat::canEnter)
        .field("enterDistance", &VehicleSeat::enterDistance)
        .field("controls", &VehicleSeat::controls)
        .field("camera", &VehicleSeat::camera)
        .field("sightPoint", &VehicleSeat::sightPoint)
        .field("exitPoints", &VehicleSeat::exitPoints);
}

void VehicleSeat::onEnable() {
    world().liveChanged<VehicleSeat>();
}

void VehicleSeat::onDisable() {
    world().liveChanged<VehicleSeat>();
}
