#pragma once
// What the scenario runner and the program ask of the window face without linking it: the frames it
// drew, its canvas, and pointer and mouse events delivered as the window delivers them. The window
// face's module (platform/window/render_module.h) is found as this type; headless worlds have none.
#include "platform/engine/math.h"
#include "platform/engine/render/graphics_quality.h"
#include "platform/engine/render/picture.h"
#include "platform/engine/world.h"

namespace engine {

/// What the window shows now.
struct WindowState {
    bool fullscreen = false;
    /// The window's size in screen coordinates.
    WindowSize size;
    GraphicsQuality quality = GraphicsQuality::High;
    /// Whether the 3D view is drawn with the sun's shadows, and its samples a pixel (1: none).
    bool shadows = false;
    int samples = 1;
};

class WindowView : public EngineModule {
  public:
    virtual WindowState state() const = 0;
    /// The canvas size: the framebuffer in pixels.
    virtual Vec2 canvasSize() const = 0;
    virtual bool hasFrame() const = 0;
    /// The last drawn frame (empty before the first draw).
    virtual Picture lastFrame() const = 0;
    /// The 3D view of the last frame, without the UI (empty unless kept).
    virtual Picture lastSceneLayer() const = 0;
    /// Keeps a copy of each frame's 3D view before the canvases are drawn over it (for checks).
    virtual void setKeepSceneLayer(bool on) = 0;
    /// The share of the kept 3D view that the sun's shadows darken: the view is drawn again without
    /// them (into a frame of its own) and compared pixel by pixel. 0 when no 3D view was kept.
    virtual float shadowedShare() = 0;
    /// A left-button (or touch) press or release at `position` (canvas pixels, y up), as from the window.
    virtual void pointer(bool down, Vec2 position) = 0;
    /// A mouse button or cursor move delivered to the window's listeners as the window delivers it.
    virtual void sendMouseButton(int button, bool down, Vec2 position) = 0;
    virtual void sendCursor(Vec2 position) = 0;
    virtual void setOverlayVisible(bool on) = 0;
    /// The look drawn from the next frame on (the settings' graphics quality).
    virtual void setQuality(GraphicsQuality quality) = 0;
    virtual GraphicsQuality quality() const = 0;
    /// Draws one frame in `frames` (1: every frame): a long window run plays its frames as they come
    /// and draws only some, as a software renderer is slow. A frame run but not drawn is drawn on
    /// `drawIfSkipped`, before anything reads the picture.
    virtual void setDrawEvery(int frames) = 0;
    virtual void drawIfSkipped() = 0;
};

}  // namespace engine
