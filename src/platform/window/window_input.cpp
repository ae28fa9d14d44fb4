/*
 * Turns window events and gamepad state into calls on the world's InputModule. Keys, mouse and
 * touches arrive as listener callbacks and are passed on at once, while gamepads are polled in
 * beginFrame, merged into one and written whole. The module is looked up afresh through inputOf
 * for each event, and the input is dropped when the world has none. The left mouse button doubles
 * as touch pointer 0, with mouseHeld_ linking its press to the moves that follow.
 */
#include "platform/window/window_input.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace input {

// Letters and digits are contiguous in GLFW, so an offset maps them: GLFW_KEY_C is 67, two past
// GLFW_KEY_A at 65, and gives 'a' + 2 = 'c'. The rest need the table, and a key not in it comes
// back as kKeyNone, which keyChanged drops.
int keyFromWindow(int windowKey) {
    if (windowKey >= GLFW_KEY_A && windowKey <= GLFW_KEY_Z) return 'a' + (windowKey - GLFW_KEY_A);
    if (windowKey >= GLFW_KEY_0 && windowKey <= GLFW_KEY_9) return '0' + (windowKey - GLFW_KEY_0);
    switch (windowKey) {
        case GLFW_KEY_SPACE:
            return kKeySpace;
        case GLFW_KEY_ESCAPE:
            return kKeyEscape;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return kKeyReturn;
        case GLFW_KEY_TAB:
            return kKeyTab;
        case GLFW_KEY_BACKSPACE:
            return kKeyBackspace;
        case GLFW_KEY_UP:
            return kKeyUpArrow;
        case GLFW_KEY_DOWN:
            return kKeyDownArrow;
        case GLFW_KEY_RIGHT:
            return kKeyRightArrow;
        case GLFW_KEY_LEFT:
            return kKeyLeftArrow;
        case GLFW_KEY_LEFT_SHIFT:
            return kKeyLeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return kKeyRightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return kKeyLeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return kKeyRightControl;
        case GLFW_KEY_LEFT_ALT:
            return kKeyLeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return kKeyRightAlt;
        case GLFW_KEY_F11:
            return kKeyF11;
        default:
            return kKeyNone;
    }
}

void applyGamepad(InputModule& in, const engine::GamepadState& pad) {
    // A pad that goes away lets go of everything it held.
    const engine::GamepadState idle;
    // Both sides are const lvalues of one type, so this binds a reference without a copy; idle has
    // to live as long as p.
    const engine::GamepadState& p = pad.connected ? pad : idle;
    in.setPadAxis(PadAxis::LeftX, p.axes[engine::GamepadState::kLeftX]);
    // GLFW's stick y grows downwards and the input module's upwards, so a stick pushed fully up
    // turns from -1 into 1.
    in.setPadAxis(PadAxis::LeftY, -p.axes[engine::GamepadState::kLeftY]);
    in.setPadAxis(PadAxis::RightX, p.axes[engine::GamepadState::kRightX]);
    in.setPadAxis(PadAxis::RightY, -p.axes[engine::GamepadState::kRightY]);
    // Triggers rest at -1 on the window's scale.
    const auto trigger = [&](int axis) { return pad.connected ? (p.axes[axis] + 1.0f) * 0.5f : 0.0f; };
    // The trigger scale maps -1 to 0, 0 to 0.5 and 1 to 1. An idle state's axes are all 0, which
    // would read as half pressed, so the lambda tests pad.connected and gives 0 instead.
    in.setPadAxis(PadAxis::LeftTrigger, trigger(engine::GamepadState::kLeftTrigger));
    in.setPadAxis(PadAxis::RightTrigger, trigger(engine::GamepadState::kRightTrigger));
    // The guide button and the two stick presses have no entry, so they do not reach the input
    // module.
    constexpr std::pair<PadButton, int> kButtons[] = {
        {PadButton::South, engine::GamepadState::kA},
        {PadButton::East, engine::GamepadState::kB},
        {PadButton::West, engine::GamepadState::kX},
        {PadButton::North, engine::GamepadState::kY},
        {PadButton::LeftShoulder, engine::GamepadState::kLeftBumper},
        {PadButton::RightShoulder, engine::GamepadState::kRightBumper},
        {PadButton::Start, engine::GamepadState::kStart},
        {PadButton::Back, engine::GamepadState::kBack},
        {PadButton::DPadUp, engine::GamepadState::kDPadUp},
        {PadButton::DPadRight, engine::GamepadState::kDPadRight},
        {PadButton::DPadDown, engine::GamepadState::kDPadDown},
        {PadButton::DPadLeft, engine::GamepadState::kDPadLeft},
    };
    for (const auto& [button, index] : kButtons) in.setPadButton(button, p.buttons[index]);
}

std::string gamepadMappingsFile() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mission120/gamecontrollerdb.txt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/mission120/gamecontrollerdb.txt";
    return {};
}

namespace {

// A missing file is the usual case and says nothing; one that GLFW refuses in part is named.
void addPlayerMappings(engine::Window& window) {
    const std::string file = gamepadMappingsFile();
    if (file.empty()) return;
    std::ifstream in(file);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        engine::Log::warning("input: " + file + ": cannot read the gamepad mappings");
        return;
    }
    if (!window.addGamepadMappings(text.str())) {
        engine::Log::warning("input: " + file + ": some gamepad mappings were not understood");
        return;
    }
    engine::Log::info("input: gamepad mappings read from " + file);
}

}  // namespace

// The window keeps a plain pointer to this object from here on, and the destructor calls back into
// the window, so the window has to outlive this object. The mappings go in now so that the first
// beginFrame already recognises pads known only from the player's file.
WindowInput::WindowInput(engine::World& world, engine::Window& window) : world_(world), window_(window) {
    window_.addListener(this);
    addPlayerMappings(window_);
}

WindowInput::~WindowInput() {
    window_.removeListener(this);
}

void WindowInput::beginFrame() {
    InputModule* in = inputOf(world_);
    if (!in) return;
    engine::GamepadState pads[engine::Window::kMaxGamepads];
    // A slot without a usable gamepad yields a disconnected state, so all slots can be passed to
    // the merge without sorting them out first.
    for (int i = 0; i < engine::Window::kMaxGamepads; ++i) pads[i] = window_.gamepad(i);
    applyGamepad(*in, engine::mergeGamepads(pads, engine::Window::kMaxGamepads));
}

void WindowInput::keyChanged(int key, bool down) {
    InputModule* in = inputOf(world_);
    const int code = keyFromWindow(key);
    if (in && code != kKeyNone) in->setKey(code, down);
}

// Any button updates the cursor, and the middle one does nothing more. The right button only sets
// its key; the left one sets its key and also presses or lifts pointer 0.
void WindowInput::mouseButtonChanged(int button, bool down, engine::Vec2 position) {
    InputModule* in = inputOf(world_);
    if (!in) return;
    in->setCursor(position);
    if (button == 1) in->setKey(kKeyMouseRight, down);
    if (button != 0) return;
    mouseHeld_ = down;
    in->setKey(kKeyMouseLeft, down);
    in->setPointer(0, down, position);
}

// Finger numbers start at 1, so they do not collide with the mouse's pointer 0.
void WindowInput::touchChanged(int id, bool down, engine::Vec2 position) {
    if (InputModule* in = inputOf(world_)) in->setPointer(id, down, position);
}

void WindowInput::cursorMoved(engine::Vec2 position) {
    InputModule* in = inputOf(world_);
    if (!in) return;
    in->setCursor(position);
    // Only a drag moves pointer 0; reporting it as down while the mouse merely hovers would look
    // like a touch.
    if (mouseHeld_) in->setPointer(0, true, position);
}

}  // namespace input
