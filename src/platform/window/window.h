#pragma once
// The game's window: a GLFW window with an OpenGL 3.3 core context (functions through libepoxy), or
// in the browser the page's canvas with a WebGL2 context, and the events that the input package and
// the UI read from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/settings.h"

struct GLFWwindow;

namespace engine {

/// One size of the window's icon: RGBA, 8 bits a channel, first row at the top.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct WindowOptions {
    /// The game names its window (app::kWindowTitle).
    std::string title;
    /// The icon in the sizes the desktop may pick from; none keeps the system's.
    std::vector<WindowIcon> icons;
    /// Phone-like landscape by default.
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    /// Opens on the primary monitor, at its own resolution.
    bool fullscreen = false;
    /// Samples a pixel of the drawn 3D view (multisampling); fewer where the context allows fewer, 0 or
    /// 1 for none.
    int samples = 4;
    /// The most samples on a software renderer (Mesa's llvmpipe and its kin), which rasterises every
    /// sample on the CPU: by default none, so the game stays playable there.
    int softwareSamples = 0;
    /// Texels a side of the sun's shadow map; 0 draws without shadows.
    int shadowSize = 1024;
    /// Low leaves out the shadows and the multisampling above and draws the plain look at a lower
    /// resolution (graphics_quality.h); it follows the world's settings while the window is open. None:
    /// the settings' quality, which is the renderer's own (`defaultQuality`) until the player chooses.
    std::optional<GraphicsQuality> quality;
};

/// Whether `renderer` (the context's GL_RENDERER) names a renderer that draws on the CPU.
bool isSoftwareRenderer(std::string_view renderer);
/// The quality a renderer draws at while the player has chosen none: low on a software renderer, which
/// rasterises every sample and the shadow map on the CPU, high on a graphics card.
GraphicsQuality defaultQuality(std::string_view renderer);
/// The samples a pixel to ask of a context that allows at most `maxSamples`, drawn by `renderer`:
/// 0 for none (a single sample is no multisampling).
int samplesToDraw(const WindowOptions& options, std::string_view renderer, int maxSamples);

/// One gamepad's state in GLFW's gamepad layout (the standard one), whichever face read it.
struct GamepadState {
    enum Axis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };
    enum Button {
        kA,
        kB,
        kX,
        kY,
        kLeftBumper,
        kRightBumper,
        kBack,
        kStart,
        kGuide,
        kLeftThumb,
        kRightThumb,
        kDPadUp,
        kDPadRight,
        kDPadDown,
        kDPadLeft
    };
    bool connected = false;
    /// Left x, left y, right x, right y, left trigger, right trigger: -1..1.
    float axes[6] = {};
    /// A, B, X, Y, LB, RB, Back, Start, Guide, LThumb, RThumb, Up, Right, Down, Left.
    bool buttons[15] = {};
};

/// Several pads as one: each button held on any of them, each stick and trigger as pushed furthest.
GamepadState mergeGamepads(const GamepadState* pads, int count);

/// Receives the window's events while the frame samples input (World's beginFrame). Positions are
/// window pixels from the bottom-left corner, y up (the canvas convention).
class WindowEventListener {
  public:
    virtual ~WindowEventListener() = default;
    /// `key` is a GLFW key number (printable keys are their upper-case ASCII codes).
    virtual void keyChanged(int /*key*/, bool /*down*/) {}
    /// `button` 0 left, 1 right, 2 middle.
    virtual void mouseButtonChanged(int /*button*/, bool /*down*/, Vec2 /*position*/) {}
    virtual void cursorMoved(Vec2 /*position*/) {}
    virtual void scrolled(Vec2 /*offset*/) {}
    /// A finger `id` (1, 2, ... in the order they went down) pressed, moved or lifted.
    virtual void touchChanged(int /*id*/, bool /*down*/, Vec2 /*position*/) {}
};

/// Owns the GLFW window and its context; one at a time.
class Window {
  public:
    /// Opens the window and makes its context current; null (with an error line) when no display or
    /// no OpenGL 3.3 core context is available.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Delivers the pending events to the listeners.
    void pollEvents();
    /// Delivers a mouse event to the listeners as if the window had received it (scenarios).
    void sendMouseButton(int button, bool down, Vec2 position);
    void sendCursor(Vec2 position);
    /// Delivers a touch to the listeners (the browser's page, which takes touches from GLFW).
    void sendTouch(int id, bool down, Vec2 position);
    void swapBuffers();
    bool closeRequested() const;
    /// Framebuffer size in pixels.
    int width() const;
    int height() const;
    /// Fullscreen on the primary monitor at its resolution, or a window of `windowed` size (screen
    /// coordinates) centred on that monitor; nothing changes when it already is so.
    void setFullscreen(bool on, WindowSize windowed);
    bool fullscreen() const;
    /// The window's size in screen coordinates, while it is not fullscreen.
    void setWindowSize(WindowSize size);
    WindowSize windowSize() const;
    /// Waits for the display's refresh at each swap, or not.
    void setVsync(bool on);
    /// Listeners are not owned; remove them before they go.
    void addListener(WindowEventListener* listener);
    void removeListener(WindowEventListener* listener);
    /// Gamepad 0..15 now.
    GamepadState gamepad(int index) const;
    /// How many gamepads there can be (GLFW's joysticks 0..15).
    static constexpr int kMaxGamepads = 16;
    /// Adds SDL_GameControllerDB mappings (gamecontrollerdb.txt's lines) to the built-in ones; false
    /// when GLFW refused some of them.
    bool addGamepadMappings(const std::string& text);
    bool keyHeld(int key) const;
    GLFWwindow* handle() const { return window_; }

  private:
    /// What the face's context is called in messages, and the window hints that ask for it
    /// (window_context.cpp for the desktop, window_context_web.cpp for the browser).
    static const char* const kContextName;
    static void askForContext();
    explicit Window(GLFWwindow* w) : window_(w) {}
    static Window* of(GLFWwindow* w);
    Vec2 toCanvas(double x, double y) const;

    GLFWwindow* window_;
    std::vector<WindowEventListener*> listeners_;
};

}  // namespace engine
