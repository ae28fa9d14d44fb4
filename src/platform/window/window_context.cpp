/*
 * Implements on GLFW the window calls that depend on the surface: context hints, sizes,
 * fullscreen, swap interval and gamepads. Two units meet here: width() and height() are
 * framebuffer pixels, while windowSize() and the fullscreen calls use screen coordinates, and
 * toCanvas goes from the second to the first. Sizes and fullscreen state are not cached but asked
 * of GLFW through window_ at each call.
 */
#include "platform/window/window.h"

// The desktop's window surface: an OpenGL 3.3 core context, the framebuffer in pixels and GLFW's
// gamepads. The browser's is window_context_web.cpp.
#include <GLFW/glfw3.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace engine {

const char* const Window::kContextName = "OpenGL 3.3 core";

// Hints only affect windows created after them, so this has to run before the window is created.
// macOS gives a core context of 3.2 or later only with the forward-compatible hint.
void Window::askForContext() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
}

// Scales first, then flips y. With a 1280x720 window on a 2560x1440 framebuffer, the cursor at
// (100, 20) becomes (200, 1440 - 40) = (200, 1400).
Vec2 Window::toCanvas(double x, double y) const {
    int ww = 1, wh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    // A window size of 0 counts as 1 here, so the division stays finite.
    const float sx = static_cast<float>(width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(height()) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(height()) - static_cast<float>(y) * sy};
}

int Window::width() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on, WindowSize windowed) {
    if (on == fullscreen()) return;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        Log::warning("window: no monitor to go fullscreen on");
        return;
    }
    if (on) {
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        return;
    }
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitor, &mx, &my);
    // A window larger than the monitor is cut to it, which keeps the centring offset from going
    // negative: 1280x720 on a 1920x1080 monitor at (0, 0) lands at (320, 180).
    const int w = std::min(windowed.width, mode->width), h = std::min(windowed.height, mode->height);
    glfwSetWindowMonitor(window_, nullptr, mx + (mode->width - w) / 2, my + (mode->height - h) / 2, w, h,
                         GLFW_DONT_CARE);
}

bool Window::fullscreen() const {
    return glfwGetWindowMonitor(window_) != nullptr;
}

void Window::setWindowSize(WindowSize size) {
    if (fullscreen() || size == windowSize()) return;
    glfwSetWindowSize(window_, size.width, size.height);
}

WindowSize Window::windowSize() const {
    WindowSize size;
    glfwGetWindowSize(window_, &size.width, &size.height);
    return size;
}

void Window::setVsync(bool on) {
    glfwSwapInterval(on ? 1 : 0);
}

GamepadState Window::gamepad(int index) const {
    GamepadState s;
    GLFWgamepadstate g;
    if (!glfwJoystickIsGamepad(index) || !glfwGetGamepadState(index, &g)) return s;
    s.connected = true;
    // Copying by index relies on GamepadState's enums keeping GLFW's order.
    for (int i = 0; i < 6; ++i) s.axes[i] = g.axes[i];
    for (int i = 0; i < 15; ++i) s.buttons[i] = g.buttons[i] == GLFW_PRESS;
    return s;
}

bool Window::addGamepadMappings(const std::string& text) {
    return glfwUpdateGamepadMappings(text.c_str()) == GLFW_TRUE;
}

}  // namespace engine
