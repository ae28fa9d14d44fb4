#pragma once
// The window face's drawing: owns the window, draws the 3D view, the canvases, the busy spinner, the
// GUI pass and the developer overlay (F1) every frame, routes pointer clicks to the UI's buttons and
// keeps the last frame for screenshots.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/render/picture.h"
#include "platform/engine/render/window_view.h"
#include "platform/engine/world.h"
#include "platform/window/ui_draw.h"
#include "platform/window/window.h"

struct ImDrawList;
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
    /// Samples a pixel of the frame (1 without multisampling).
    int samples = 1;
};

/// What a frame layer draws with: the 3D view's renderer, the draw lists under the canvases and over
/// everything (the canvases and the GUI pass), the UI font and the canvas size in pixels.
struct FrameTools {
    GlScene& scene;
    ImDrawList& background;
    ImDrawList& foreground;
    ImFont* font;
    Vec2 canvasSize;
    /// Seconds of unscaled time since the start (turns spinners and counts down).
    double time;
};

/// Something a package draws in the window on top of the game: an inset of the 3D view after the
/// scene, shapes and texts over everything, and the pointer presses it takes before the UI.
class FrameLayer {
  public:
    virtual ~FrameLayer() = default;
    /// After the 3D view, before the canvases, with GL state free to use (and `tools.background` for
    /// shapes under the canvases); returns the draw calls made.
    virtual int drawScene(FrameTools& /*tools*/) { return 0; }
    /// After the canvases and the GUI pass, into `tools.foreground`.
    virtual void drawOverlay(FrameTools& /*tools*/) {}
    /// A left-button press or release at `position` (canvas pixels, y up); true takes it from the UI.
    virtual bool pointer(bool /*down*/, Vec2 /*position*/, Vec2 /*canvasSize*/) { return false; }
};

class RenderModule : public WindowView, private WindowEventListener {
  public:
    using FoundAs = WindowView;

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
    Vec2 canvasSize() const override;
    Picture lastFrame() const override;
    bool hasFrame() const override { return framesDrawn_ > 0; }
    const FrameStats& stats() const { return stats_; }
    /// A left-button (or touch) press or release at `position` (canvas pixels, y up), as from the window:
    /// frame layers first, then the UI's buttons by the same hit-testing as headless runs.
    void pointer(bool down, Vec2 position) override;
    void sendMouseButton(int button, bool down, Vec2 position) override {
        window_->sendMouseButton(button, down, position);
    }
    void sendCursor(Vec2 position) override { window_->sendCursor(position); }
    /// Layers draw in the order they were added; the module owns them.
    void addLayer(std::unique_ptr<FrameLayer> layer) { layers_.push_back(std::move(layer)); }
    void setKeepSceneLayer(bool on) override { keepSceneLayer_ = on; }
    Picture lastSceneLayer() const override;
    float shadowedShare() override;
    void setOverlayVisible(bool on) override { overlay_ = on; }
    void setDrawEvery(int frames) override { drawEvery_ = frames < 1 ? 1 : frames; }
    void drawIfSkipped() override;
    bool overlayVisible() const { return overlay_; }
    void setQuality(GraphicsQuality quality) override;
    GraphicsQuality quality() const override { return quality_; }
    WindowState state() const override;

  private:
    RenderModule(World& world, std::unique_ptr<Window> window, const WindowOptions& options);
    void keyChanged(int key, bool down) override;
    void mouseButtonChanged(int button, bool down, Vec2 position) override;
    void cursorMoved(Vec2 position) override { cursor_ = position; }
    void touchChanged(int id, bool down, Vec2 position) override;
    /// Brings the window and the drawing to the player's settings when they changed: fullscreen, the
    /// window's size, vsync and the quality.
    void applySettings();
    void ensureTarget(int width, int height);
    bool allocateTarget(int width, int height, int samples);
    /// The 3D view in `fbo_` into `target`, at the window's size.
    void blitScene(unsigned target);
    Picture readFrame(unsigned fbo) const;
    void drawOverlay();
    void drawTreeNode(SceneObject& object);

    World& world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlScene> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<ImGuiGui> gui_;
    ImFont* guiFont_ = nullptr;
    ImFont* uiFont_ = nullptr;
    UiFonts uiFonts_;
    Vec2 cursor_{-1, -1};
    /// The 3D view is drawn into `fbo_` (multisampled when `samples_` > 1) and resolved into
    /// `resolveFbo_`, where the canvases and the GUI are drawn; screenshots read it, the window shows it.
    /// At low quality `fbo_` is smaller than the window (`resolution_` of it a side) and the resolve
    /// scales it up.
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    unsigned resolveFbo_ = 0, resolveColour_ = 0;
    int wantedSamples_ = 0, samples_ = 0;
    /// The settings the window shows, and their revision.
    std::uint64_t appliedRevision_ = 0;
    bool shownFullscreen_ = false, shownVsync_ = true;
    WindowSize shownSize_;
    unsigned sceneFbo_ = 0, sceneColour_ = 0;
    unsigned compareFbo_ = 0, compareColour_ = 0;
    bool keepSceneLayer_ = false;
    bool sceneLayerKept_ = false;
    std::vector<std::unique_ptr<FrameLayer>> layers_;
    int targetWidth_ = 0, targetHeight_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    WindowOptions options_;
    std::string renderer_;
    int maxSamples_ = 0;
    GraphicsQuality quality_ = GraphicsQuality::High;
    float resolution_ = 1.0f;
    int framesDrawn_ = 0;
    int drawEvery_ = 1;
    int sinceDrawn_ = 0;
    bool skipped_ = false;
    bool overlay_ = false;
    bool guiWantsPointer_ = false;
    Ref<Button> pressed_;
    Ref<SceneObject> selected_;
    FrameStats stats_;
    double fps_ = 0;
};

}  // namespace engine
