// mission120 in the browser. The page (index.html, page.js) downloads the program and its data, mounts
// the lasting storage and starts it with the page's options as arguments; this builds the window face
// on the page's canvas and hands control back to the browser after every frame.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/level_in_play.h"
#include "app/scenario.h"
#include "app/window/window_face.h"
#include "monetisation/cross_promo.h"
#include "platform/ads.h"
#include "platform/engine/ui/widgets.h"
#include "platform/window/render_module.h"

namespace {

// The store lives in the folder the page mounts on the browser's IndexedDB.
constexpr const char* kLastingStore = "/persistent/prefs.json";
// Without lasting storage (a private window) progress lasts for the visit.
constexpr const char* kVisitStore = "/visit/prefs.json";
// Set on a device with a touch screen, where the on-screen controls always show.
constexpr const char* kTouchScreenSetting = "touch-screen";

struct PageOptions {
    std::string scene;
    std::string scenario;       // a script the page has written into the file system
    std::string scenarioLabel;  // its URL, which messages name
    bool driver = false;        // a test driver sends scenario lines one by one
    bool lastingStorage = true;
    bool dev = false;
    bool touchScreen = false;  // the device has a touch screen: the on-screen controls stay
    std::string promoFeed;
    int scenarioFramesPerStep = 1;
    int benchLevel = 0;  // the GamePlay frame figure of that level (bench/web_bench.mjs)
};

PageOptions readOptions(int argc, char** argv) {
    PageOptions o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--scene" && hasValue) o.scene = args[++i];
        if (a == "--scenario" && hasValue) o.scenario = args[++i];
        if (a == "--scenario-label" && hasValue) o.scenarioLabel = args[++i];
        if (a == "--scenario-speed" && hasValue)
            o.scenarioFramesPerStep = std::clamp(std::atoi(args[++i].c_str()), 1, 60);
        if (a == "--promo-feed" && hasValue) o.promoFeed = args[++i];
        if (a == "--bench" && hasValue) o.benchLevel = std::clamp(std::atoi(args[++i].c_str()), 1, 9);
        if (a == "--driver") o.driver = true;
        if (a == "--dev") o.dev = true;
        if (a == "--touch-screen") o.touchScreen = true;
        if (a == "--visit-storage") o.lastingStorage = false;
    }
    return o;
}

/// Everything the page's game is: one world, and the scenario runner that owns it when a script or a
/// test driver runs it.
class WebFace {
  public:
    explicit WebFace(PageOptions options) : options_(std::move(options)) {}

    bool start();
    void frame();
    void runLine(const std::string& text);
    /// `x`, `y`: canvas pixels from the top left, as the page measures them.
    void touch(int id, bool down, float x, float y);
    std::string rect(const std::string& path);
    std::string position(const std::string& path);

  private:
    engine::World& world() { return runner_ ? runner_->world() : *world_; }
    bool startBench();
    void benchFrames();
    void configure(engine::World& w);
    void persistIfWritten();
    void scenarioEnded(int code);

    PageOptions options_;
    // The game's types with the levels of the page's content (it must outlive every world).
    std::unique_ptr<engine::Registry> registry_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<app::ScenarioRunner> runner_;
    bool scenarioRunning_ = false;
    bool lineRunning_ = false;
    double last_ = 0;
    const engine::KeyValueStore* persistedStore_ = nullptr;
    int flushesPersisted_ = 0;
    bool ended_ = false;
    bool framed_ = false;
    // The bench: frames measured so far and their time, the player's start.
    int benchFrames_ = 0;
    double benchMs_ = 0;
    std::size_t benchObjects_ = 0;
    engine::Vec3 benchFrom_{0};
};

// Frames of the GamePlay figure, as startup_bench's BM_GamePlayFrame measures them natively; a browser
// frame runs a few of them, so the page keeps its frame loop.
constexpr int kBenchFrames = 600;
constexpr int kBenchFramesPerStep = 30;

std::unique_ptr<WebFace> face;

std::unique_ptr<engine::World> makeWorld(const engine::Registry& registry, engine::WorldOptions options) {
    engine::WindowOptions window;
    // The browser paces frames itself, to the display.
    window.vsync = false;
    return app::createWindowWorld(registry, std::move(options), window);
}

void WebFace::configure(engine::World& w) {
    w.app().setDevelopment(options_.dev);
    if (options_.touchScreen) w.app().setSetting(kTouchScreenSetting, "on");
    // The feed comes from the page's own server unless the page names another.
    if (!options_.promoFeed.empty()) w.app().setSetting(promo_feed::kFeedSetting, options_.promoFeed);
}

bool WebFace::startBench() {
    engine::WorldOptions wo;
    wo.contentDir = "/content";
    wo.storePath = "/visit/bench.json";
    world_ = app::createHeadlessWorld(*registry_, std::move(wo));
    benchObjects_ = app::startLevelInPlay(*world_, options_.benchLevel);
    if (engine::SceneObject* player = world_->findWithTag("Player"))
        benchFrom_ = player->transform().position();
    return benchObjects_ > 0;
}

void WebFace::benchFrames() {
    for (int i = 0; i < kBenchFramesPerStep && benchFrames_ < kBenchFrames; ++i, ++benchFrames_) {
        const double t0 = emscripten_get_now();
        world_->runFrame(static_cast<float>(app::kFrameSeconds));
        benchMs_ += emscripten_get_now() - t0;
    }
    if (benchFrames_ < kBenchFrames) return;
    ended_ = true;
    engine::SceneObject* player = world_->findWithTag("Player");
    const double moved = player ? glm::distance(benchFrom_, player->transform().position()) : -1.0;
    EM_ASM({ Module.m120BenchEnded($0, $1, $2, $3); }, options_.benchLevel, benchMs_ * 1000.0 / kBenchFrames,
           moved, static_cast<double>(benchObjects_));
}

bool WebFace::start() {
    auto made = app::makeGameRegistry("/content");
    if (!made) {
        std::fprintf(stderr, "mission120: %s\n", made.error().c_str());
        return false;
    }
    registry_ = std::move(*made);
    const engine::Registry& registry = *registry_;
    if (options_.benchLevel > 0) return startBench();
    const std::string store = options_.lastingStorage ? kLastingStore : kVisitStore;
    if (!options_.scenario.empty() || options_.driver) {
        app::ScenarioOptions o;
        o.contentDir = "/content";
        o.development = options_.dev;
        // The page's log sink already prints every line.
        o.verbose = false;
        // A driver plays the game as a player does, on the page's lasting store; scripts get their own.
        if (options_.driver) o.prefsPath = store;
        o.makeWorld = [](const engine::Registry& r, engine::WorldOptions wo) {
            auto w = makeWorld(r, std::move(wo));
            if (w) w->module<engine::RenderModule>()->setKeepSceneLayer(true);
            return w;
        };
        runner_ = std::make_unique<app::ScenarioRunner>(registry, o);
        if (!runner_->world().module<engine::RenderModule>()) return false;
        configure(runner_->world());
        if (!options_.scenario.empty()) {
            FILE* f = std::fopen(options_.scenario.c_str(), "rb");
            std::string text;
            if (f) {
                char buf[4096];
                for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
                std::fclose(f);
            }
            const std::string label =
                options_.scenarioLabel.empty() ? options_.scenario : options_.scenarioLabel;
            if (auto code = runner_->begin(text, label, "/content")) {
                scenarioEnded(*code);
                return true;
            }
            scenarioRunning_ = true;
        }
        return true;
    }
    engine::WorldOptions wo;
    wo.contentDir = "/content";
    wo.storePath = store;
    world_ = makeWorld(registry, std::move(wo));
    if (!world_) return false;
    configure(*world_);
    ads::AdNetwork::of(*world_).setFrequencyCap(ads::kWindowFrequencyCap);
    std::string scene = options_.scene;
    if (scene.empty() && !world_->buildScenes().empty()) scene = world_->buildScenes().front();
    return world_->loadSceneNow(scene);
}

void WebFace::scenarioEnded(int code) {
    // The game stops with the script, so its last frame stays on the page for the driver to see.
    scenarioRunning_ = false;
    ended_ = true;
    const std::string message = code == 0 ? std::string() : runner_->lastMessage();
    EM_ASM({ Module.m120ScenarioEnded($0, UTF8ToString($1)); }, code, message.c_str());
}

void WebFace::frame() {
    if (ended_) return;
    const double now = emscripten_get_now();
    // A tab in the background gets no frames: its return must not arrive as one huge step.
    const float dt = last_ == 0
                         ? static_cast<float>(app::kFrameSeconds)
                         : std::clamp(static_cast<float>((now - last_) / 1000.0), 1.0f / 1000.0f, 0.1f);
    last_ = now;
    if (options_.benchLevel > 0) {
        benchFrames();
    } else if (scenarioRunning_) {
        for (int i = 0; i < options_.scenarioFramesPerStep && scenarioRunning_; ++i)
            if (auto code = runner_->step()) scenarioEnded(*code);
    } else if (lineRunning_) {
        if (auto code = runner_->step()) {
            lineRunning_ = false;
            const std::string message = *code == 0 ? std::string() : runner_->lastMessage();
            EM_ASM({ Module.m120LineEnded($0, UTF8ToString($1)); }, *code, message.c_str());
        }
    } else {
        world().runFrame(dt);
    }
    persistIfWritten();
    if (!framed_) {
        framed_ = true;
        EM_ASM({ Module.m120FirstFrame(); });
    }
    if (world().app().quitRequested()) {
        ended_ = true;
        emscripten_cancel_main_loop();
        EM_ASM({ Module.m120Quit(); });
    }
}

void WebFace::persistIfWritten() {
    // A scenario's `start` builds a new world, with a store of its own.
    const engine::KeyValueStore* store = &world().store();
    if (store != persistedStore_) {
        persistedStore_ = store;
        flushesPersisted_ = 0;
    }
    const int written = store->flushesWritten();
    if (written == flushesPersisted_ || !options_.lastingStorage) return;
    flushesPersisted_ = written;
    EM_ASM({ Module.m120Persist(); });
}

void WebFace::runLine(const std::string& text) {
    if (!runner_ || lineRunning_ || scenarioRunning_) {
        EM_ASM({ Module.m120LineEnded(2, "the page is not taking driver lines now"); });
        return;
    }
    if (auto code = runner_->begin(text, "driver", "/content")) {
        EM_ASM({ Module.m120LineEnded($0, UTF8ToString($1)); }, *code, runner_->lastMessage().c_str());
        return;
    }
    lineRunning_ = true;
}

void WebFace::touch(int id, bool down, float x, float y) {
    auto* render = world().module<engine::RenderModule>();
    if (render) render->window().sendTouch(id, down, engine::Vec2(x, render->canvasSize().y - y));
}

std::string WebFace::rect(const std::string& path) {
    auto* render = world().module<engine::RenderModule>();
    engine::SceneObject* o = world().findByPath(path);
    if (!render || !o) return {};
    const engine::UiRect r = engine::screenRect(*o, render->canvasSize());
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%g,%g,%g,%g,%g,%g]", r.x, r.y, r.x + r.width, r.y + r.height,
                  render->canvasSize().x, render->canvasSize().y);
    return buf;
}

std::string WebFace::position(const std::string& path) {
    engine::SceneObject* o = world().findByPath(path);
    if (!o) return {};
    const engine::Vec3 p = o->transform().position();
    char buf[120];
    std::snprintf(buf, sizeof buf, "[%g,%g,%g]", p.x, p.y, p.z);
    return buf;
}

}  // namespace

extern "C" {

/// A finger from the page: `phase` 0 down, 1 moved, 2 lifted; canvas pixels from the top left.
EMSCRIPTEN_KEEPALIVE void m120_touch(int id, int phase, float x, float y) {
    if (!face) return;
    face->touch(id, phase != 2, x, y);
}

/// A test driver's scenario line; the page hears the result through Module.m120LineEnded.
EMSCRIPTEN_KEEPALIVE void m120_run_line(const char* text) {
    if (face) face->runLine(text);
}

/// The screen rectangle of the UI object at `path`, for a driver that taps it: JSON
/// [left, bottom, right, top, canvas width, canvas height] in canvas pixels with y up, or "".
EMSCRIPTEN_KEEPALIVE const char* m120_rect(const char* path) {
    static std::string answer;
    answer = face ? face->rect(path) : std::string();
    return answer.c_str();
}

/// The world position of the object at `path` for a driver: JSON [x, y, z], or "".
EMSCRIPTEN_KEEPALIVE const char* m120_position(const char* path) {
    static std::string answer;
    answer = face ? face->position(path) : std::string();
    return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    // main returns once the loop is set; the frames go on, and so does the log.
    static engine::StderrLogSink sink;
    static engine::ScopedLogSink scope(sink);
    face = std::make_unique<WebFace>(readOptions(argc, argv));
    if (!face->start()) {
        EM_ASM({ Module.m120Failed("The game could not start its WebGL2 view."); });
        return 1;
    }
    emscripten_set_main_loop([] { face->frame(); }, 0, false);
    return 0;
}
