/*
 * Opens the GLFW window with its GL context and hands input events to the registered listeners.
 * `open` initialises GLFW, sets the hints, creates the window, makes the context current and then
 * installs callbacks, which find their `Window` through GLFW's user pointer and call the listeners
 * in the order they were added. The send methods reach the same listeners without GLFW. Separate
 * helpers choose quality and sample count from the renderer's name and merge several gamepads into
 * one. The destructor shuts down GLFW as a whole, so only one `Window` can exist at a time.
 */
#include "platform/window/window.h"

// epoxy must come before GLFW, which would otherwise pull in the system GL header.
#include "platform/window/gl.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace engine {

namespace {

// Icons whose pixel data does not match width * height * 4 are skipped. If none remain the call is
// left out, since a count of 0 tells GLFW to go back to the default icon.
void setIcons(GLFWwindow* w, const std::vector<WindowIcon>& icons) {
    std::vector<GLFWimage> images;
    for (const WindowIcon& icon : icons) {
        if (icon.width <= 0 || icon.height <= 0 ||
            icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
            continue;
        // GLFW copies the pixels, and only reads them here.
        images.push_back({icon.width, icon.height, const_cast<unsigned char*>(icon.rgba.data())});
    }
    if (!images.empty()) glfwSetWindowIcon(w, static_cast<int>(images.size()), images.data());
}

void reportGlfwError(int code, const char* text) {
    Log::error("window: GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}

}  // namespace

// Searches for a part of the name, because drivers add details such as versions around it. The
// comparison is case-sensitive.
bool isSoftwareRenderer(std::string_view renderer) {
    // Mesa's llvmpipe and softpipe, SwiftShader, Apple's and Windows' software rasterisers.
    for (const std::string_view software :
         {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "Software Renderer", "GDI Generic"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

GraphicsQuality defaultQuality(std::string_view renderer) {
    return isSoftwareRenderer(renderer) ? GraphicsQuality::Low : GraphicsQuality::High;
}

// Returns 0 for no multisampling, also when just one sample is left. Asking for 8 with a maximum
// of 4 gives 4 on hardware; with `softwareSamples` at 2, a software renderer gets 2. The inner max
// keeps the clamp's bounds in order if the maximum is negative.
int samplesToDraw(const WindowOptions& options, std::string_view renderer, int maxSamples) {
    const int asked =
        isSoftwareRenderer(renderer) ? std::min(options.samples, options.softwareSamples) : options.samples;
    const int samples = std::clamp(asked, 0, std::max(maxSamples, 0));
    return samples < 2 ? 0 : samples;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // Set before `glfwInit`, which GLFW allows, so that failures during initialisation are logged
    // too.
    glfwSetErrorCallback(reportGlfwError);
    if (!glfwInit()) {
        Log::error("window: no display to open a window on");
        return nullptr;
    }
    // Hints count only for windows created afterwards, and `glfwInit` resets them, so they belong
    // between the two calls.
    askForContext();
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    // Fullscreen keeps the monitor's own mode, so losing the focus has no mode to restore: the window
    // stays, as a desktop's borderless fullscreen window does.
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    GLFWwindow* w = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!w) {
        Log::error(std::string("window: cannot create a window with ") + kContextName);
        // No `Window` exists yet whose destructor would do this.
        glfwTerminate();
        return nullptr;
    }
    setIcons(w, options.icons);
    glfwMakeContextCurrent(w);
    // Acts on the current context, so it has to follow `glfwMakeContextCurrent`.
    glfwSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> window(new Window(w));
    if (options.fullscreen) window->setFullscreen(true, {options.width, options.height});
    // Must be set before events are polled, as the callbacks below use the result of `of` without
    // a null check.
    glfwSetWindowUserPointer(w, window.get());
    glfwSetKeyCallback(w, [](GLFWwindow* gw, int key, int, int action, int) {
        // Listeners get one press and one release for a held key, without the system's key
        // repeats.
        if (action == GLFW_REPEAT) return;
        for (auto* l : of(gw)->listeners_) l->keyChanged(key, action == GLFW_PRESS);
    });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* gw, int button, int action, int) {
        double x = 0, y = 0;
        // GLFW's button event carries no position, so the cursor is asked for it.
        glfwGetCursorPos(gw, &x, &y);
        const Vec2 p = of(gw)->toCanvas(x, y);
        for (auto* l : of(gw)->listeners_) l->mouseButtonChanged(button, action == GLFW_PRESS, p);
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* gw, double x, double y) {
        const Vec2 p = of(gw)->toCanvas(x, y);
        for (auto* l : of(gw)->listeners_) l->cursorMoved(p);
    });
    glfwSetScrollCallback(w, [](GLFWwindow* gw, double x, double y) {
        for (auto* l : of(gw)->listeners_) l->scrolled(Vec2(static_cast<float>(x), static_cast<float>(y)));
    });
    Log::info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

// The window has to go before the library that owns it.
Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

// Positions are already canvas pixels here, so unlike in the GLFW callbacks no `toCanvas` step is
// applied.
void Window::sendMouseButton(int button, bool down, Vec2 position) {
    for (auto* l : listeners_) l->mouseButtonChanged(button, down, position);
}

void Window::sendCursor(Vec2 position) {
    for (auto* l : listeners_) l->cursorMoved(position);
}

void Window::sendTouch(int id, bool down, Vec2 position) {
    for (auto* l : listeners_) l->touchChanged(id, down, position);
}

Window* Window::of(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}

void Window::pollEvents() {
    glfwPollEvents();
}
void Window::swapBuffers() {
    glfwSwapBuffers(window_);
}
bool Window::closeRequested() const {
    return glfwWindowShouldClose(window_);
}

// The pointer is not owned: a listener must be removed before it dies. Adding or removing one from
// inside an event call would invalidate the loop that is delivering it.
void Window::addListener(WindowEventListener* listener) {
    listeners_.push_back(listener);
}

void Window::removeListener(WindowEventListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// For each axis the strongest deflection wins, and a button is down if any connected pad holds it.
// Sticks at -0.8 and 0.5 give -0.8, and on a tie the earlier pad's value stays.
GamepadState mergeGamepads(const GamepadState* pads, int count) {
    GamepadState out;
    // Triggers rest at -1; the sticks at 0.
    out.axes[GamepadState::kLeftTrigger] = out.axes[GamepadState::kRightTrigger] = -1.0f;
    for (int p = 0; p < count; ++p) {
        const GamepadState& pad = pads[p];
        if (!pad.connected) continue;
        out.connected = true;
        for (int i = 0; i < 6; ++i) {
            // Triggers compare by value, not size: at rest they read -1, which by size would beat
            // one pulled to 0.2.
            const bool trigger = i == GamepadState::kLeftTrigger || i == GamepadState::kRightTrigger;
            if (trigger ? pad.axes[i] > out.axes[i] : std::abs(pad.axes[i]) > std::abs(out.axes[i]))
                out.axes[i] = pad.axes[i];
        }
        for (int i = 0; i < 15; ++i) out.buttons[i] = out.buttons[i] || pad.buttons[i];
    }
    return out;
}

// Reads the state GLFW last recorded, so it changes only as events are processed.
bool Window::keyHeld(int key) const {
    return glfwGetKey(window_, key) == GLFW_PRESS;
}

}  // namespace engine
