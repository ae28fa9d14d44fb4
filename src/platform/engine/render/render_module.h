#pragma once
// The window face's drawing: owns the window, draws the 3D view, the canvases, the busy spinner, the
// GUI pass and the developer overlay (F1) every frame, routes pointer clicks to the UI's buttons and
// keeps the last frame for screenshots.
#include <memory>

#include "platform/engine/ref.h"
#include "platform/engine/render/picture.h"
#include "platform/engine/render/window.h"
#include "platform/engine/world.h"

struct ImFont;

namespace engine {

class GlScene;
class UiPainter;
class ImGuiGui;
class Button;

/// What one frame's drawing cost.
struct FrameStats {
    /// GL draw calls: meshes plus GUI/UI batches.
    int drawCalls = 0;
    /// Wall time spent in draw().
    double drawSeconds = 0;
};

class RenderModule : public EngineModule, private WindowEventListener {
public:
    /// Opens the window; null (with an error line) when it cannot.
    static std::unique_ptr<RenderModule> open(World& world, const WindowOptions& options);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    /// Samples the window's events (input listeners, pointer clicks on buttons, F1).
    void beginFrame() override;
    void draw() override;

    Window& window() { return *window_; }
    bool closeRequested() const { return window_->closeRequested(); }
    /// The canvas size: the framebuffer in pixels.
    Vec2 canvasSize() const;
    /// The last drawn frame (empty before the first draw).
    Picture lastFrame() const;
    bool hasFrame() const { return framesDrawn_ > 0; }
    const FrameStats& stats() const { return stats_; }
    void setOverlayVisible(bool on) { overlay_ = on; }
    bool overlayVisible() const { return overlay_; }

private:
    RenderModule(World& world, std::unique_ptr<Window> window);
    void keyChanged(int key, bool down) override;
    void mouseButtonChanged(int button, bool down, Vec2 position) override;
    void ensureTarget(int width, int height);
    void drawOverlay();
    void drawTreeNode(SceneObject& object);

    World& world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlScene> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<ImGuiGui> gui_;
    ImFont* guiFont_ = nullptr;
    ImFont* uiFont_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int framesDrawn_ = 0;
    bool overlay_ = false;
    bool guiWantsPointer_ = false;
    Ref<Button> pressed_;
    Ref<SceneObject> selected_;
    FrameStats stats_;
    double fps_ = 0;
};

}  // namespace engine
