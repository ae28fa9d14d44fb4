#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace input {

namespace {

// What the keyboard and gamepad drive when a scene names no other mapping.
std::vector<KeyAxis> defaultKeyAxes() {
    return {
        {"Horizontal", 'a', 'd'},
        {"Horizontal", kKeyLeftArrow, kKeyRightArrow},
        {"Vertical", 's', 'w'},
        {"Vertical", kKeyDownArrow, kKeyUpArrow},
        {"Steer", 'a', 'd'},
        {"Steer", kKeyLeftArrow, kKeyRightArrow},
        {"Throttle", 's', 'w'},
        {"Throttle", kKeyDownArrow, kKeyUpArrow},
        {"Handbrake", kKeyNone, kKeySpace},
        {"Boost", kKeyNone, kKeyLeftShift},
        {"DroneForwardBack", 's', 'w'},
        {"DroneRightLeft", 'a', 'd'},
        {"DroneRotate", 'q', 'e'},
        {"DroneRotate", kKeyLeftArrow, kKeyRightArrow},
        {"DroneUpDown", kKeyDownArrow, kKeyUpArrow},
        {"DroneForce", kKeyNone, kKeyLeftShift},
        {"LookX", 'q', 'e'},
    };
}

std::vector<PadAxisMapping> defaultPadAxes() {
    return {
        {"Horizontal", PadAxis::LeftX},
        {"Vertical", PadAxis::LeftY},
        {"Steer", PadAxis::LeftX},
        {"Throttle", PadAxis::RightTrigger},
        {"Throttle", PadAxis::LeftTrigger, -1},
        {"DroneRightLeft", PadAxis::LeftX},
        {"DroneForwardBack", PadAxis::LeftY},
        {"DroneRotate", PadAxis::RightX},
        {"DroneUpDown", PadAxis::RightY},
        {"DroneForce", PadAxis::RightTrigger},
        {"LookX", PadAxis::RightX},
        {"LookY", PadAxis::RightY},
        {"Fire", PadAxis::RightTrigger},
        {"Aim", PadAxis::LeftTrigger},
    };
}

bool lookup(const std::map<int, bool>& m, int code) {
    auto it = m.find(code);
    return it != m.end() && it->second;
}

int normalised(int code) {
    return code >= 0 && code <= 127 ? keyOf(static_cast<char>(code)) : code;
}

void strongest(float& best, float v) {
    if (std::abs(v) > std::abs(best)) best = v;
}

}  // namespace

InputModule::InputModule(engine::World& world)
    : world_(world), keyAxes_(defaultKeyAxes()), padAxes_(defaultPadAxes()) {
    padButtonKeys_ = {kKeySpace, 'c', 'q', 'e', 'q', 'e', kKeyEscape, 'm'};
}

void InputModule::beginFrame() {
    pointers_.clear();
    for (const auto& [id, pos] : pendingPointers_) pointers_.push_back({id, pos});
    const float dt = world_.time().unscaledDelta();
    for (TouchControl* c : controls_) c->update(*this, dt);

    down_.clear();
    up_.clear();
    for (const auto& [code, down] : pendingKeys_) {
        const bool was = lookup(held_, code);
        if (down && (!was || lookup(pressedSince_, code))) down_[code] = true;
        if (!down && was) up_[code] = true;
        if (!down && lookup(pressedSince_, code)) down_[code] = up_[code] = true;  // tapped between frames
        held_[code] = down;
    }
    pendingKeys_.clear();
    pressedSince_.clear();
}

float InputModule::axis(std::string_view name) const {
    float best = 0;
    for (const KeyAxis& k : keyAxes_) {
        if (k.axis != name) continue;
        strongest(best, (keyHeld(k.positive) ? 1.0f : 0.0f) - (keyHeld(k.negative) ? 1.0f : 0.0f));
    }
    for (const PadAxisMapping& p : padAxes_)
        if (p.axis == name) strongest(best, pad_[static_cast<int>(p.input)] * p.scale);
    if (auto it = holds_.find(name); it != holds_.end())
        for (const auto& [source, v] : it->second) strongest(best, v);
    return best;
}

bool InputModule::keyHeld(int code) const {
    return code != kKeyNone && lookup(held_, normalised(code));
}

bool InputModule::keyDown(int code) const {
    return code != kKeyNone && lookup(down_, normalised(code));
}

bool InputModule::keyUp(int code) const {
    return code != kKeyNone && lookup(up_, normalised(code));
}

void InputModule::setKey(int code, bool down) {
    if (code == kKeyNone) return;
    code = normalised(code);
    const bool now = pendingKeys_.count(code) ? pendingKeys_[code] : lookup(held_, code);
    if (down && !now) pressedSince_[code] = true;
    pendingKeys_[code] = down;
}

void InputModule::holdAxis(std::string_view name, float value, std::string_view source) {
    auto it = holds_.find(name);
    if (it == holds_.end()) it = holds_.emplace(std::string(name), std::map<std::string, float>{}).first;
    if (value == 0)
        it->second.erase(std::string(source));
    else
        it->second[std::string(source)] = value;
}

void InputModule::setPadAxis(PadAxis a, float value) {
    pad_[static_cast<int>(a)] = std::clamp(value, -1.0f, 1.0f);
}

void InputModule::setPadButton(PadButton b, bool down) {
    const int i = static_cast<int>(b);
    if (padButtons_[i] == down) return;
    padButtons_[i] = down;
    setKey(padButtonKeys_[i], down);
}

void InputModule::setPointer(int id, bool down, engine::Vec2 position) {
    if (down)
        pendingPointers_[id] = position;
    else
        pendingPointers_.erase(id);
}

InputModule* inputOf(engine::World& world) {
    return world.module<InputModule>();
}

float axis(engine::World& world, std::string_view name) {
    const InputModule* in = inputOf(world);
    return in ? in->axis(name) : 0;
}

bool keyHeld(engine::World& world, int code) {
    const InputModule* in = inputOf(world);
    return in && in->keyHeld(code);
}

bool keyDown(engine::World& world, int code) {
    const InputModule* in = inputOf(world);
    return in && in->keyDown(code);
}

}  // namespace input
