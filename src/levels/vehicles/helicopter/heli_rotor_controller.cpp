/*
 * Spins a rotor by adding speed times frame time to a running angle and writing it into one
 * component of the rotation saved on the first frame. The speed comes in through setRotarSpeed,
 * which the helicopter calls when its engine force is set.
 */
#include "levels/vehicles/helicopter/heli_rotor_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/describe.h"

std::span<const engine::EnumEntry> enumEntries(HeliRotorController::Axis*) {
    static constexpr std::array<engine::EnumEntry, 3> entries{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
    return entries;
}

void HeliRotorController::setRotarSpeed(float value) {
    _rotarSpeed = std::clamp(value, 0.0f, 3000.0f);
}

void HeliRotorController::onFirstFrame() {
    OriginalRotate = transform().localEulerAngles();
}

void HeliRotorController::onFrame() {
    // The wrap keeps the angle small, so float precision does not fade over a long run: 350 + 20
    // becomes 10.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed() * time().delta(), 360.0f);
    // Starting from the saved angles holds the other two axes at their first-frame values.
    engine::Vec3 euler = OriginalRotate;
    euler[static_cast<int>(RotateAxis)] = rotateDegree;
    transform().setLocalEulerAngles(euler);
}

void HeliRotorController::describe(engine::Describe<HeliRotorController>& d) {
    d.field("RotateAxis", &HeliRotorController::RotateAxis)
        .field("_rotarSpeed", &HeliRotorController::_rotarSpeed)
        .field("rotateDegree", &HeliRotorController::rotateDegree)
        .field("OriginalRotate", &HeliRotorController::OriginalRotate)
        .handler("RotarSpeed", &HeliRotorController::setRotarSpeed);
}
