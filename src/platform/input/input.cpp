/*
 * Turns raw key, gamepad and pointer reports into a state that game code can query during a frame.
 * Key and pointer reports wait in pending maps until beginFrame settles them: pointers first, then
 * the touch controls that read them, then keys, and last the swallowed keys, the fullscreen
 * shortcut and the hiding of the controls. Gamepad axes and axis holds skip that step and are
 * readable as soon as they are written. Suspension is checked mostly in the readers, so the
 * settled key state goes on being tracked underneath an overlay.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace input {

namespace {

// What the keyboard and gamepad drive when a scene names no other mapping.
std::vector<KeyAxis> defaultKeyAxes() {
    // Rows that share an axis are alternatives, and keyAxis takes the strongest. A row with
    // kKeyNone as its negative key gives 0 or 1, since keyHeld is false for that code.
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
        // I/J/K/L aim without a mouse: J/L turn like Q/E, I tilts up, K down.
        {"LookX", 'j', 'l'},
        {"LookY", 'k', 'i'},
        {"Aim", kKeyNone, 'r'},
    };
}

std::vector<PadAxisMapping> defaultPadAxes() {
    // The two Throttle rows compete and are not summed: right trigger 0.4 with left trigger 0.9
    // gives -0.9.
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

// The range is checked before the cast because larger codes would be cut to a byte: kKeyMouseLeft,
// 323, would become 67, which is 'C', and come out as 'c'.
int normalised(int code) {
    return code >= 0 && code <= 127 ? keyOf(static_cast<char>(code)) : code;
}

// Compares by size and keeps the sign. On a tie the earlier value stays, so the order in which
// sources are offered matters.
void strongest(float& best, float v) {
    if (std::abs(v) > std::abs(best)) best = v;
}

}  // namespace

// The key list follows the order of PadButton: South gives space, East 'c', West and the left
// shoulder 'q', North and the right shoulder 'e', Start escape and Back 'm'.
InputModule::InputModule(engine::World& world)
    : world_(world), keyAxes_(defaultKeyAxes()), padAxes_(defaultPadAxes()) {
    // The D-pad holds no key: it moves the focus of menus and panels, and drives nothing.
    padButtonKeys_ = {kKeySpace,  'c', 'q',      'e',      'q',      'e',
                      kKeyEscape, 'm', kKeyNone, kKeyNone, kKeyNone, kKeyNone};
}

void InputModule::beginFrame() {
    // Last frame's pointer ids, kept so that followTouchUse can tell a new touch from one still
    // held.
    std::vector<int> pressedBefore;
    for (const Pointer& p : pointers_) pressedBefore.push_back(p.id);
    pointers_.clear();
    if (suspended())
        for (const auto& [id, pos] : pendingPointers_)
            if (std::find(swallowedPointers_.begin(), swallowedPointers_.end(), id) ==
                swallowedPointers_.end())
                swallowedPointers_.push_back(id);
    // A swallowed pointer becomes usable again once it has been let go.
    std::erase_if(swallowedPointers_, [&](int id) { return !pendingPointers_.count(id); });
    for (const auto& [id, pos] : pendingPointers_)
        if (std::find(swallowedPointers_.begin(), swallowedPointers_.end(), id) == swallowedPointers_.end())
            pointers_.push_back({id, pos});
    const float dt = world_.time().unscaledDelta();
    // Runs before the keys are settled, so a key that a control sets here counts in this same
    // frame.
    for (TouchControl* c : controls_) c->update(*this, dt);

    down_.clear();
    up_.clear();
    for (const auto& [code, down] : pendingKeys_) {
        const bool was = lookup(held_, code);
        // The second test catches a key released and pressed again between two frames: it was held
        // and still is, yet it went down.
        if (down && (!was || lookup(pressedSince_, code))) down_[code] = true;
        if (!down && was) up_[code] = true;
        if (!down && lookup(pressedSince_, code)) down_[code] = up_[code] = true;  // tapped between frames
        held_[code] = down;
    }
    pendingKeys_.clear();
    pressedSince_.clear();
    // Presses gathered since the last frame become this frame's, and the collector starts empty.
    padDown_ = padPressedSince_;
    padPressedSince_ = {};
    // Has to follow the key loop, because it decides from held_ which swallowed keys have been
    // released.
    settleSwallowed();
    toggleFullscreenKeys();
    followTouchUse(pressedBefore);
}

void InputModule::followTouchUse(const std::vector<int>& pressedBefore) {
    bool touched = false;
    for (const Pointer& p : pointers_) {
        if (std::find(pressedBefore.begin(), pressedBefore.end(), p.id) != pressedBefore.end()) continue;
        for (const TouchControl* c : controls_)
            if (engine::isShown(c->object(), c) &&
                engine::screenRect(c->object(), engine::screenSizeOf(world_)).contains(p.position))
                touched = true;
    }
    // Mouse buttons are left out because a mouse press can stand for a finger on the controls.
    bool keysOrPad = std::any_of(down_.begin(), down_.end(), [](const auto& entry) {
        return entry.second && entry.first != kKeyMouseLeft && entry.first != kKeyMouseRight;
    });
    keysOrPad = keysOrPad || std::any_of(padDown_.begin(), padDown_.end(), [](bool down) { return down; }) ||
                std::any_of(pad_.begin(), pad_.end(), [](float v) { return std::abs(v) > 0.5f; });
    // A touch wins over keys in the same frame, so a control that presses a key when touched does
    // not hide itself.
    if (touched)
        touchHidden_ = false;
    else if (keysOrPad && !suspended())
        touchHidden_ = true;
    for (TouchControl* c : controls_) c->hidden = touchHidden_;
}

void InputModule::settleSwallowed() {
    // A release settled last frame has been seen (as nothing) by the game: the key is its own again.
    std::erase_if(swallowed_, [](const auto& entry) { return entry.second; });
    // Keys held from before the suspension are swallowed too; emplace leaves entries already there
    // as they are.
    if (suspended())
        for (const auto& [code, held] : held_)
            if (held) swallowed_.emplace(code, false);
    // The entry stays for the frame of the release, so keyUp is hidden as well, and is erased at
    // the next frame.
    for (auto& [code, released] : swallowed_)
        if (!lookup(held_, code)) released = true;
}

bool InputModule::swallowed(int code) const {
    return suspended() || swallowed_.count(code) > 0;
}

void InputModule::suspend(const void* by, bool on) {
    // Erasing first keeps one entry per holder however often it asks. Input returns when the last
    // holder has let go.
    std::erase(suspendedBy_, by);
    if (on) suspendedBy_.push_back(by);
}

bool InputModule::overlayKeyDown(int code) const {
    return code != kKeyNone && lookup(down_, normalised(code));
}

bool InputModule::overlayPadButtonDown(PadButton b) const {
    return padDown_[static_cast<int>(b)];
}

bool InputModule::padButtonDown(PadButton b) const {
    const int i = static_cast<int>(b);
    // A button counts as swallowed through the key it is mapped to.
    return padDown_[i] && !suspended() && !swallowed_.count(padButtonKeys_[i]);
}

bool InputModule::padButton(PadButton b) const {
    const int i = static_cast<int>(b);
    return padButtons_[i] && !suspended() && !swallowed_.count(padButtonKeys_[i]);
}

void InputModule::toggleFullscreenKeys() {
    // held_ is already settled here, so Alt and Enter pressed within one frame still match.
    const bool altEnter =
        lookup(down_, kKeyReturn) && (lookup(held_, kKeyLeftAlt) || lookup(held_, kKeyRightAlt));
    if (!altEnter && !lookup(down_, kKeyF11)) return;
    down_.erase(kKeyReturn);
    engine::Settings& settings = world_.settings();
    settings.setFullscreen(!settings.fullscreen());
}

float InputModule::keyAxis(std::string_view name) const {
    float best = 0;
    for (const KeyAxis& k : keyAxes_) {
        if (k.axis != name) continue;
        // Both keys of a row cancel to 0, but rows do not cancel each other: with 'd' and the left
        // arrow held, Horizontal stays at +1 from the first row.
        strongest(best, (keyHeld(k.positive) ? 1.0f : 0.0f) - (keyHeld(k.negative) ? 1.0f : 0.0f));
    }
    return best;
}

float InputModule::axis(std::string_view name) const {
    float best = keyAxis(name);
    if (suspended()) return 0;
    // Keyboard, gamepad and holds are offered in that order, so a key at 1 beats a stick at -0.6
    // and also wins a tie with it.
    for (const PadAxisMapping& p : padAxes_)
        if (p.axis == name) strongest(best, pad_[static_cast<int>(p.input)] * p.scale);
    if (auto it = holds_.find(name); it != holds_.end())
        for (const auto& [source, v] : it->second) strongest(best, v);
    return best;
}

bool InputModule::keyHeld(int code) const {
    return code != kKeyNone && lookup(held_, normalised(code)) && !swallowed(normalised(code));
}

bool InputModule::keyDown(int code) const {
    return code != kKeyNone && lookup(down_, normalised(code)) && !swallowed(normalised(code));
}

bool InputModule::keyUp(int code) const {
    return code != kKeyNone && lookup(up_, normalised(code)) && !swallowed(normalised(code));
}

void InputModule::setKey(int code, bool down) {
    if (code == kKeyNone) return;
    code = normalised(code);
    // The latest report counts, pending before settled, so repeated down reports from a held key
    // make no new press.
    const bool now = pendingKeys_.count(code) ? pendingKeys_[code] : lookup(held_, code);
    if (down && !now) pressedSince_[code] = true;
    // A press that arrives while suspended belongs to the overlay, even if it is let go only after
    // the overlay has gone (a click on an ad's close button).
    if (down && suspended()) swallowed_[code] = false;
    pendingKeys_[code] = down;
}

void InputModule::holdAxis(std::string_view name, float value, std::string_view source) {
    auto it = holds_.find(name);
    if (it == holds_.end()) it = holds_.emplace(std::string(name), std::map<std::string, float>{}).first;
    // Holds are kept per source, so one source letting go leaves another's value on the same axis
    // in force.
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
    // A repeated report of the same state is dropped, so a back end may send the whole pad each
    // time it samples.
    if (padButtons_[i] == down) return;
    padButtons_[i] = down;
    if (down) padPressedSince_[i] = true;
    setKey(padButtonKeys_[i], down);
}

void InputModule::setPointer(int id, bool down, engine::Vec2 position) {
    // Marked at the press itself, so the pointer stays hidden from the game even if the suspension
    // ends before the next frame starts.
    if (down && suspended() && !pendingPointers_.count(id)) swallowedPointers_.push_back(id);
    if (down)
        pendingPointers_[id] = position;
    else
        pendingPointers_.erase(id);
}

// The module is looked up on each call, and the shorthands below test the result before using it.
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
