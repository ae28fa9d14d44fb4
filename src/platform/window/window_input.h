#pragma once
// The window's keyboard, mouse and gamepad into the input package.
#include <string>

#include "platform/input.h"
#include "platform/window/window.h"

namespace input {

/// The engine key code of a window (GLFW) key number; kKeyNone for keys the game has no code for.
int keyFromWindow(int windowKey);

/// The player's own gamepad mappings: $XDG_CONFIG_HOME/mission120/gamecontrollerdb.txt (or under
/// ~/.config without it); empty when neither variable is set.
std::string gamepadMappingsFile();

/// Feeds a window into the world's input module: keys, the left mouse button as touch pointer 0 (so
/// the on-screen controls work with a mouse), each finger as the pointer of its number, and every
/// connected gamepad as one, sampled every frame (sticks with y up, triggers 0..1). On creation it adds
/// the player's gamepad mappings, if there is such a file. Add it before the input module so a frame
/// sees its own events.
class WindowInput : public engine::EngineModule, private engine::WindowEventListener {
  public:
    WindowInput(engine::World& world, engine::Window& window);
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void beginFrame() override;

  private:
    void keyChanged(int key, bool down) override;
    void mouseButtonChanged(int button, bool down, engine::Vec2 position) override;
    void cursorMoved(engine::Vec2 position) override;
    void touchChanged(int id, bool down, engine::Vec2 position) override;

    engine::World& world_;
    engine::Window& window_;
    bool mouseHeld_ = false;
};

/// Writes one gamepad state into the input module: the sticks with y up, the triggers from 0 (released)
/// to 1, the face, shoulder, start and back buttons and the D-pad.
void applyGamepad(InputModule& in, const engine::GamepadState& pad);

}  // namespace input
