#include "platform/window/window.h"

// The browser's window surface: the page's canvas with a WebGL2 context (the link asks for it), its
// size in pixels as the page keeps it (the page sizes it to the window times the device's pixel
// ratio), and the browser's Gamepad API in its standard layout.
#include <emscripten/html5.h>

#include <cstring>

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// GLFW's button order (GamepadState) from the standard layout's: face buttons, shoulders, back,
// start, guide, the stick presses, then the pad's up, right, down and left.
constexpr int kStandardButton[15] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14};

}  // namespace

const char* const Window::kContextName = "WebGL2";

void Window::askForContext() {}

Vec2 Window::toCanvas(double x, double y) const {
    // The browser's GLFW already gives the cursor in canvas pixels.
    return {static_cast<float>(x), static_cast<float>(height()) - static_cast<float>(y)};
}

int Window::width() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return h;
}

void Window::setFullscreen(bool on, WindowSize) {
    if (on == fullscreen()) return;
    // A browser grants fullscreen only while it handles a tap or a key: the request waits for the next.
    if (on)
        emscripten_request_fullscreen(kCanvas, EM_TRUE);
    else
        emscripten_exit_fullscreen();
}

bool Window::fullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

// The page sizes the canvas to the browser's window, and the browser paces the frames to the display.
void Window::setWindowSize(WindowSize) {}

WindowSize Window::windowSize() const {
    return {width(), height()};
}

void Window::setVsync(bool) {}

GamepadState Window::gamepad(int index) const {
    GamepadState s;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return s;
    if (index >= emscripten_get_num_gamepads()) return s;
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) return s;
    // Only the standard layout says which button is which.
    if (std::strcmp(pad.mapping, "standard") != 0 || pad.numAxes < 4) return s;
    s.connected = true;
    for (int i = 0; i < 4; ++i) s.axes[i] = static_cast<float>(pad.axis[i]);
    // The triggers are analogue buttons from 0 to 1 here, axes from -1 to 1 in GLFW's layout.
    s.axes[4] = static_cast<float>(pad.analogButton[6] * 2.0 - 1.0);
    s.axes[5] = static_cast<float>(pad.analogButton[7] * 2.0 - 1.0);
    for (int i = 0; i < 15; ++i)
        s.buttons[i] = kStandardButton[i] < pad.numButtons && pad.digitalButton[kStandardButton[i]];
    return s;
}

bool Window::addGamepadMappings(const std::string&) {
    // The browser maps the pads it knows onto the standard layout itself; a page cannot add its own.
    return false;
}

}  // namespace engine
