/*
 * Spins the object about each enabled axis in turn.
 */
#include "levels/scenery/wheel_mover.h"

#include "platform/describe.h"

void WheelMover::onFrame() {
    // The step is per frame, not per second: the defaults give 10 degrees, and direction -1
    // reverses it.
    const float degrees = turnSpeed * direction;
    engine::Transform& t = object().transform();
    // Self space makes each turn use the axes left by the one before.
    if (X) t.rotate(engine::Vec3(degrees, 0, 0), engine::Space::Self);
    if (Y) t.rotate(engine::Vec3(0, degrees, 0), engine::Space::Self);
    if (Z) t.rotate(engine::Vec3(0, 0, degrees), engine::Space::Self);
}

void WheelMover::describe(engine::Describe<WheelMover>& d) {
    d.field("turnSpeed", &WheelMover::turnSpeed)
        .field("X", &WheelMover::X)
        .field("Y", &WheelMover::Y)
        .field("Z", &WheelMover::Z)
        .field("direction", &WheelMover::direction);
}
