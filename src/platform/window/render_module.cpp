/*
 * Draws each frame of the game into offscreen targets and then copies it to the window. The 3D
 * view goes first, possibly multisampled or smaller than the window, and is resolved to window
 * size; the canvases, the GUI pass and the developer overlay go on top of that. Window events
 * reach the module as a listener during beginFrame, which also brings the window in line with
 * changed settings. Changes of quality or size only mark the targets as outdated, and the next
 * draw makes them again. The finished frame stays in its own target, so it can be read back after
 * the swap.
 */
#include "platform/window/render_module.h"

// epoxy must come before GLFW, which would otherwise pull in the system GL header.
#include "platform/window/gl.h"

#include <nlohmann/json.hpp>

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine/describe.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/widgets.h"
#include "platform/window/gl_scene.h"
#include "platform/window/imgui_gui.h"
#include "platform/window/ui_draw.h"

namespace engine {

namespace {
// The 3D view's resolution at low quality, a share of the window's a side: a sixth of the pixels.
constexpr float kLowResolution = 0.4f;
}  // namespace

// The window comes first because the constructor makes GL calls at once; null means no window
// could be opened.
std::unique_ptr<RenderModule> RenderModule::open(World& world, const WindowOptions& options) {
    auto window = Window::open(options);
    if (!window) return nullptr;
    return std::unique_ptr<RenderModule>(new RenderModule(world, std::move(window), options));
}

// The order matters: setQuality needs the scene, the sample limit and the renderer's name, and the
// default quality must be set before settings.quality() is read.
RenderModule::RenderModule(World& world, std::unique_ptr<Window> window, const WindowOptions& options)
    : world_(world), window_(std::move(window)), options_(options) {
    scene_ = std::make_unique<GlScene>(options.shadowSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer_ = name ? name : "";
    Settings& settings = world_.settings();
    settings.setDefaultQuality(defaultQuality(renderer_));
    if (isSoftwareRenderer(renderer_) && !options.quality && !settings.qualityChosen())
        Log::info(
            "render: on a software renderer the game draws at the low quality, without shadows or "
            "multisampling (the settings or --quality high ask for more)");
    // The window opened as the options say; from here on it follows the settings' changes.
    appliedRevision_ = settings.revision();
    shownFullscreen_ = options.fullscreen;
    shownSize_ = {options.width, options.height};
    shownVsync_ = settings.vsync();
    // A quality given in the options outranks the settings here, while applySettings later goes by
    // the settings alone.
    setQuality(options.quality.value_or(settings.quality()));
    ui_ = std::make_unique<UiPainter>();
    gui_ = std::make_unique<ImGuiGui>();
    window_->addListener(this);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without an ini file ImGui neither loads nor saves window places, so the overlay opens at its
    // first-use position in every run.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    if (std::filesystem::exists(M120_FONT_FILE)) {
        // Added before the other fonts because ImGui draws with the atlas's first font unless told
        // otherwise, so the GUI pass and the overlay get this one.
        guiFont_ = io.Fonts->AddFontFromFileTTF(M120_FONT_FILE, 18.0f);
        // Canvas texts scale with the window: each is drawn from the nearest bake at or above its size,
        // so small texts stay crisp instead of shrinking one large bake.
        for (const float size : {12.0f, 16.0f, 20.0f, 26.0f, 34.0f, 44.0f, 56.0f, 72.0f, 96.0f, 128.0f})
            uiFonts_.bakes.emplace_back(size, io.Fonts->AddFontFromFileTTF(M120_FONT_FILE, size));
        uiFont_ = uiFonts_.forSize(64.0f);
        if (std::filesystem::exists(M120_DISPLAY_FONT_FILE))
            for (const float size : {16.0f, 20.0f, 26.0f, 34.0f, 44.0f, 56.0f, 72.0f, 96.0f})
                uiFonts_.display.emplace_back(size,
                                              io.Fonts->AddFontFromFileTTF(M120_DISPLAY_FONT_FILE, size));
        else
            Log::warning(std::string("render: ") + M120_DISPLAY_FONT_FILE +
                         ": display font missing; titles use the body font");
    } else {
        Log::warning(std::string("render: ") + M120_FONT_FILE + ": font missing; using the built-in one");
    }
    // Without the font file, the built-in font serves the GUI and the canvases alike, and the list
    // of bakes still gets one entry to choose from.
    if (!guiFont_) guiFont_ = io.Fonts->AddFontDefault();
    if (!uiFont_) uiFont_ = guiFont_;
    if (uiFonts_.bakes.empty()) uiFonts_.bakes.emplace_back(18.0f, uiFont_);
    // Passing true installs the backend's own GLFW callbacks, which chain to the ones already set
    // on the window.
    ImGui_ImplGlfw_InitForOpenGL(window_->handle(), true);
    ImGui_ImplOpenGL3_Init(kGlslVersion);
}

// Events are cut off first, so none arrives at a half-closed module. The ImGui backends must shut
// down before their context is destroyed, and the GL names are deleted here while window_ still
// exists.
RenderModule::~RenderModule() {
    window_->removeListener(this);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    ui_.reset();
    scene_.reset();
    layers_.clear();
    // ensureTarget makes these seven names together, so fbo_ stands for them all. The comparison
    // pair below has its own test because only shadowedShare makes it.
    if (fbo_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneColour_);
        glDeleteFramebuffers(1, &resolveFbo_);
        glDeleteRenderbuffers(1, &resolveColour_);
    }
    if (compareFbo_) {
        glDeleteFramebuffers(1, &compareFbo_);
        glDeleteRenderbuffers(1, &compareColour_);
    }
}

// A minimised window can report a size of zero; at least one pixel a side keeps ratios and targets
// valid.
Vec2 RenderModule::canvasSize() const {
    return {static_cast<float>(std::max(window_->width(), 1)),
            static_cast<float>(std::max(window_->height(), 1))};
}

// Events are handled first, so a setting they change is applied in the same frame, and the screen
// size is read last, after a possible resize.
void RenderModule::beginFrame() {
    window_->pollEvents();
    applySettings();
    world_.app().setScreenSize(std::max(window_->width(), 1), std::max(window_->height(), 1));
}

void RenderModule::applySettings() {
    Settings& settings = world_.settings();
    if (settings.revision() == appliedRevision_) return;
    appliedRevision_ = settings.revision();
    const bool fullscreen = settings.fullscreen();
    const WindowSize size = settings.windowSize();
    // A size changed during fullscreen is only remembered. Going from 1280x720 to 1600x900 there
    // makes no window call, but leaving fullscreen later passes 1600x900 along.
    if (fullscreen != shownFullscreen_)
        window_->setFullscreen(fullscreen, size);
    else if (!fullscreen && !(size == shownSize_))
        window_->setWindowSize(size);
    shownFullscreen_ = fullscreen;
    shownSize_ = size;
    if (settings.vsync() != shownVsync_) window_->setVsync(settings.vsync());
    shownVsync_ = settings.vsync();
    if (settings.quality() != quality_) setQuality(settings.quality());
}

// Reports what is in force rather than what was asked for. The sample count is the one the last
// allocation got, so after a change of quality it is out of date until the next draw.
WindowState RenderModule::state() const {
    WindowState s;
    s.fullscreen = window_->fullscreen();
    s.size = window_->windowSize();
    s.quality = quality_;
    s.shadows = quality_ == GraphicsQuality::High && scene_->shadowsOn();
    s.samples = samples_;
    return s;
}

void RenderModule::keyChanged(int key, bool down) {
    if (key == GLFW_KEY_F1 && down) overlay_ = !overlay_;
}

void RenderModule::mouseButtonChanged(int button, bool down, Vec2 position) {
    if (button == 0) pointer(down, position);
}

void RenderModule::touchChanged(int id, bool down, Vec2 position) {
    // The first finger taps the UI's buttons, as the mouse's left button does; the others only hold
    // on-screen controls.
    if (id == 1) pointer(down, position);
}

// A press only remembers the button under it; the click comes with the release. Whether a GUI
// widget has the pointer is known from the last drawn frame, since ImGui finds that out while the
// widgets are drawn.
void RenderModule::pointer(bool down, Vec2 position) {
    // The last layer added lies on top, so it is asked first.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if ((*it)->pointer(down, position, canvasSize())) {
            // A layer that takes the event also cancels a press begun on a button below it, so a
            // later release cannot click that button.
            pressed_ = nullptr;
            return;
        }
    if (down) {
        // Not ImGui's WantCaptureMouse: the GUI pass's host window spans the screen, so it would take
        // every press; only its widgets and the developer overlay do.
        pressed_ = guiWantsPointer_ ? nullptr : hitTest(world_, position, canvasSize());
        return;
    }
    Button* held = pressed_.get();
    // Cleared before the click, so whatever the click runs no longer finds a button held.
    pressed_ = nullptr;
    // A click is a press and a release on the same button, as on a touch screen.
    if (held && hitTest(world_, position, canvasSize()) == held) held->click();
}

// Reduced resolution goes only with zero samples, and blitScene relies on that pairing.
void RenderModule::setQuality(GraphicsQuality quality) {
    quality_ = quality;
    const bool high = quality == GraphicsQuality::High;
    wantedSamples_ = high ? samplesToDraw(options_, renderer_, maxSamples_) : 0;
    resolution_ = high ? 1.0f : kLowResolution;
    scene_->setLook(high, !high, resolution_);
    // The offscreen targets are made again, at the samples and size now wanted, at the next frame.
    targetWidth_ = targetHeight_ = 0;
    Log::info(
        std::string("render: drawing at the ") + std::string(qualityName(quality)) + " quality (" +
        (high && scene_->shadowsOn() ? "shadows" : "no shadows") + ", " +
        (wantedSamples_ > 0 ? std::to_string(wantedSamples_) + " samples a pixel" : "no multisampling") +
        ")");
}

// Keeps three framebuffers: fbo_ with colour and depth at the 3D view's size and samples, and
// sceneFbo_ and resolveFbo_ with plain colour at the window's size. The names are made once; later
// calls only give them new storage.
void RenderModule::ensureTarget(int width, int height) {
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColour_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColour_);
    }
    for (auto [fbo, colour] : {std::pair{sceneFbo_, sceneColour_}, std::pair{resolveFbo_, resolveColour_}}) {
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    // At low quality a 1280x720 window gets a 512x288 view. Rounding could give zero for a tiny
    // window, hence the lower bound.
    sceneWidth_ = std::max(static_cast<int>(std::lround(width * resolution_)), 1);
    sceneHeight_ = std::max(static_cast<int>(std::lround(height * resolution_)), 1);
    // Where the context refuses the samples asked for, the frame is drawn without multisampling.
    if (!allocateTarget(sceneWidth_, sceneHeight_, wantedSamples_)) {
        if (wantedSamples_ > 0) Log::warning("render: multisampling is refused here; drawing without it");
        // Remembered, so a later resize does not ask for the refused samples again; setQuality
        // sets the wish anew.
        wantedSamples_ = 0;
        if (!allocateTarget(sceneWidth_, sceneHeight_, 0))
            Log::error("render: the offscreen frame cannot be set up");
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Recorded even after a failure, so the allocation is not tried again on each frame.
    targetWidth_ = width;
    targetHeight_ = height;
}

// Gives the colour and depth buffers the same sample count, without which the framebuffer would be
// incomplete, and returns whether GL accepted the result.
bool RenderModule::allocateTarget(int width, int height, int samples) {
    // Errors left by earlier calls are drained, so the check below sees only those of this
    // allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok =
        glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLint got = 0;
    // This asks the depth buffer, the one still bound. GL may grant more samples than requested,
    // and it reports 0 for a buffer without multisampling, which counts as one sample a pixel.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    samples_ = std::max(got, 1);
    return ok;
}

void RenderModule::drawIfSkipped() {
    if (!skipped_) return;
    // Lifts the count so that draw cannot skip again: with drawEvery_ at 3 it becomes 4, which is
    // not below 3.
    sinceDrawn_ = drawEvery_;
    draw();
}

void RenderModule::draw() {
    // A frame left undrawn still takes its place in the count, and is drawn if asked for later.
    skipped_ = ++sinceDrawn_ < drawEvery_;
    if (skipped_) return;
    sinceDrawn_ = 0;
    const auto start = std::chrono::steady_clock::now();
    const int width = std::max(window_->width(), 1), height = std::max(window_->height(), 1);
    const Vec2 canvas(static_cast<float>(width), static_cast<float>(height));
    ensureTarget(width, height);
    // Every frame is drawn offscreen first, so screenshots read exactly what was shown.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    int calls = scene_->draw(world_, sceneWidth_, sceneHeight_, world_.time().now());
    enableMultisample();
    if (keepSceneLayer_) {
        // Copied before the layers draw, so the kept picture holds the 3D view without their
        // insets. The copy leaves its target bound for drawing, so fbo_ has to be bound again.
        blitScene(sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    // Tells the readers whether this very frame was kept, even if the wish changes before the next
    // one.
    sceneLayerKept_ = keepSceneLayer_;

    // Both backends must start their frame before ImGui does, and the draw lists below can be
    // fetched only after NewFrame. The background list lies under all ImGui windows and the
    // foreground list over them, which puts the canvases below the GUI pass and the spinner above
    // it.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    FrameTools tools{*scene_, *ImGui::GetBackgroundDrawList(), *ImGui::GetForegroundDrawList(), uiFont_,
                     canvas,  world_.time().unscaledNow()};
    for (const auto& layer : layers_) calls += layer->drawScene(tools);
    // Only the 3D view is multisampled: the canvases and the GUI smooth their own edges, so they are
    // drawn after the resolve at one sample a pixel (on a software renderer every sample costs).
    blitScene(resolveFbo_);
    glViewport(0, 0, width, height);
    const Button* hovered = guiWantsPointer_ ? nullptr : hitTest(world_, cursor_, canvas);
    ui_->paint(world_, tools.background, uiFonts_, canvas, pressed_.get(), hovered);
    gui_->beginPass(canvas.x, canvas.y);
    world_.runGuiPass(*gui_);
    gui_->endPass();
    for (const auto& layer : layers_) layer->drawOverlay(tools);
    if (world_.app().busyIndicator()) UiPainter::paintSpinner(tools.foreground, canvas, tools.time);
    // Must come before drawOverlay, which may only raise the flag; set afterwards, it would wipe
    // out the overlay's claim on the pointer.
    guiWantsPointer_ = gui_->wantsPointer();
    if (overlay_) drawOverlay();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i) calls += data->CmdLists[i]->CmdBuffer.Size;
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    ImGui_ImplOpenGL3_RenderDrawData(data);

    // The window's back buffer is undefined after a swap, so the frame is composed in resolveFbo_
    // and copied from there, where lastFrame can still read it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->swapBuffers();
    ++framesDrawn_;

    stats_.drawCalls = calls;
    stats_.samples = samples_;
    stats_.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const float dt = world_.time().unscaledDelta();
    // A moving average that gives the newest frame a twentieth of the weight: at 60 fps, one frame
    // of 1/30 s gives 57 + 1.5 = 58.5. The first measured frame sets the value outright, and a
    // zero delta is left out.
    if (dt > 0) fps_ = fps_ == 0 ? 1.0 / dt : fps_ * 0.95 + 0.05 / dt;
}

// GL resolves a multisampled source only between rectangles of equal size, so scaling works just
// because setQuality never combines it with samples. Afterwards fbo_ is bound for reading and the
// target for drawing.
void RenderModule::blitScene(unsigned target) {
    // A smaller 3D view is filtered as it is scaled up; a multisampled one is resolved at its size.
    const bool scaled = sceneWidth_ != targetWidth_ || sceneHeight_ != targetHeight_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
}

Picture RenderModule::lastFrame() const {
    return readFrame(resolveFbo_);
}

Picture RenderModule::lastSceneLayer() const {
    return sceneLayerKept_ ? readFrame(sceneFbo_) : Picture{};
}

// Draws the 3D view again without shadows and returns the share of pixels that the kept layer
// shows clearly darker. The world must not have moved on since that frame, or moved objects would
// count as shadow. Returns 0 when no layer was kept or the targets are waiting to be made again.
float RenderModule::shadowedShare() {
    const Picture shaded = lastSceneLayer();
    if (shaded.width == 0 || shaded.width != targetWidth_ || shaded.height != targetHeight_) return 0.0f;
    if (!compareFbo_) {
        glGenFramebuffers(1, &compareFbo_);
        glGenRenderbuffers(1, &compareColour_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, compareColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, compareFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, compareColour_);
    // Drawn where the frame is drawn (same samples), then resolved into the frame of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    scene_->draw(world_, sceneWidth_, sceneHeight_, world_.time().now(), false);
    blitScene(compareFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Picture lit = readFrame(compareFbo_);
    std::size_t darker = 0;
    for (std::size_t i = 0; i + 3 < lit.rgba.size(); i += 4) {
        const int a = shaded.rgba[i] + shaded.rgba[i + 1] + shaded.rgba[i + 2];
        const int b = lit.rgba[i] + lit.rgba[i + 1] + lit.rgba[i + 2];
        // The three channels together must be darker by 36, an average of 12 each: sums of 330 lit
        // and 290 shaded count, 330 and 300 do not.
        if (b - a >= 3 * 12) ++darker;
    }
    return static_cast<float>(darker) / static_cast<float>(std::max<std::size_t>(lit.rgba.size() / 4, 1));
}

// Returns an empty picture before the first drawn frame. The size comes from the current targets,
// so the framebuffer passed in must have the window's size, not the 3D view's.
Picture RenderModule::readFrame(unsigned fbo) const {
    Picture p;
    if (!fbo || framesDrawn_ == 0) return p;
    p.width = targetWidth_;
    p.height = targetHeight_;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(p.width) * p.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL's first row is the bottom one.
    p.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    // In a picture 720 rows high, row 0 is taken from raw row 719.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((p.height - 1 - y) * row), row,
                    p.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    // Blending leaves varying alpha behind, so it is set to opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

void RenderModule::drawTreeNode(SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const std::string label = object.name() + (object.activeSelf() ? "" : "  (inactive)");
    // The object's address is the node's id, which keeps objects of the same name apart, and the
    // name goes through "%s" so that a percent sign in it is not read as a format.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", label.c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only unfolds the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    if (!open) return;
    for (const auto& child : object.children()) drawTreeNode(*child);
    ImGui::TreePop();
}

void RenderModule::drawOverlay() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // The title bar's close button clears overlay_, just as F1 does. End is due even when Begin
    // returns false for a collapsed window.
    if (!ImGui::Begin("Developer (F1)", &overlay_)) {
        ImGui::End();
        return;
    }
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows)) guiWantsPointer_ = true;
    ImGui::Text("%.1f fps   %d draw calls   scene %s", fps_, stats_.drawCalls, world_.sceneName().c_str());
    ImGui::Text("time scale %.2f   game time %.1f s", world_.time().scale(), world_.time().now());
    ImGui::Separator();
    ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.5f), true);
    for (const auto& root : world_.roots()) drawTreeNode(*root);
    for (const auto& root : world_.persistentRoots()) drawTreeNode(*root);
    ImGui::EndChild();
    ImGui::BeginChild("fields", ImVec2(0, 0), true);
    if (SceneObject* o = selected_.get()) {
        ImGui::Text("%s  (%s)", o->path().c_str(), o->activeInHierarchy() ? "active" : "inactive");
        for (const auto& c : o->components()) {
            const std::string type(c->typeName());
            // The component's address after ## keeps two components of the same type apart without
            // showing it.
            if (!ImGui::CollapsingHeader((type + (c->enabled() ? "" : "  (disabled)") + "##" +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(c.get())))
                                             .c_str(),
                                         ImGuiTreeNodeFlags_DefaultOpen))
                continue;
            if (!c->typeInfo()) continue;
            for (const FieldInfo& f : c->typeInfo()->fields) {
                std::string value = f.writeTo ? f.write(c.get()).dump() : "";
                // A value of 200 characters keeps its first 117 and gets three dots, so 120 is the
                // longest shown.
                if (value.size() > 120) value = value.substr(0, 117) + "...";
                ImGui::TextWrapped("%s = %s", f.name.c_str(), value.c_str());
            }
        }
    } else {
        ImGui::TextUnformatted("Select an object in the tree.");
    }
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace engine
