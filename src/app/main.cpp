// mission120: the game, its headless runs and the scenario runner.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game.h"
#include "app/scenario.h"
#include "app/window/window_face.h"
#include "monetisation/cross_promo.h"
#include "platform/ads.h"
#include "platform/engine/render/picture.h"
#include "platform/window/render_module.h"

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

/// `--size WIDTH HEIGHT` and `--samples N` (negative: not given), an explicit count holding on a
/// software renderer too.
void applySizeAndSamples(engine::WindowOptions& w, const std::vector<int>& size, int samples) {
    if (size.size() == 2) {
        w.width = size[0];
        w.height = size[1];
    }
    if (samples >= 0) w.samples = w.softwareSamples = samples;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Mission 120: steer through nine levels against a 120-second countdown."};
    cli.set_version_flag("--version", std::string("mission120 ") + M120_VERSION);
    bool headless = false;
    bool window = false;
    bool verbose = false;
    bool dev = false;
    std::string scenario;
    std::string prefs;
    std::string scene;
    std::string content = M120_CONTENT_DIR;
    std::string appId;
    std::string platform;
    std::string logFile;
    std::string screenshot;
    std::string promoFeed;
    int frames = -1;
    std::vector<int> size;
    int samples = -1;
    cli.add_flag("--headless", headless, "Run without a window (the default when there is no display)");
    cli.add_flag("--window", window, "Run in a window even when no display is detected");
    cli.add_option("--scenario", scenario, "Play a .play scenario script headless and check it")
        ->check(CLI::ExistingFile);
    cli.add_option("--prefs", prefs, "Keep progress in this file instead of the default store");
    cli.add_option("--scene", scene, "Start in this scene instead of the first of the build order");
    cli.add_option("--frames", frames,
                   "Run this many frames, then stop (headless default 600; the window runs until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--dev", dev, "Development run: the time-scale keys 7, 8, 9, 0 work");
    cli.add_flag("--verbose", verbose, "Print every log line to standard error");
    cli.add_option("--content", content, "Folder of scenes, templates and assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--log", logFile, "Also append every log line to this file");
    cli.add_option("--size", size, "Window: open it at WIDTH HEIGHT pixels (default 1280 720)")
        ->expected(2)
        ->check(CLI::Range(64, 8192));
    cli.add_option("--samples", samples,
                   "Window: multisample the 3D view with this many samples a pixel, on a software renderer "
                   "too (default 4; none on a software renderer)")
        ->check(CLI::Range(0, 16));
    cli.add_option("--screenshot", screenshot, "Window: save the last frame drawn to this PNG file on exit");
    cli.add_option("--promo-feed", promoFeed,
                   "Fetch the cross-promotion feeds from this base URL instead of the publisher's host");
    cli.add_option("--app-id", appId, "Application identifier (used by the store links)");
    cli.add_option("--platform", platform, "Platform to report to the game")
        ->check(CLI::IsMember({"android", "ios", "other"}));
    CLI11_PARSE(cli, argc, argv);

    const engine::Registry& registry = app::gameRegistry();
    std::unique_ptr<engine::FileLogSink> fileSink;
    std::unique_ptr<engine::ScopedLogSink> fileScope;
    if (!logFile.empty()) {
        fileSink = std::make_unique<engine::FileLogSink>(logFile);
        if (!fileSink->isOpen()) {
            std::fprintf(stderr, "mission120: cannot open the log file %s\n", logFile.c_str());
            return 1;
        }
        fileScope = std::make_unique<engine::ScopedLogSink>(*fileSink);
    }

    if (!scenario.empty()) {
        app::ScenarioOptions options;
        options.prefsPath = prefs;
        options.verbose = verbose;
        options.development = dev;
        options.contentDir = content;
        // Under --window the scenario draws every frame, so it can take screenshots.
        if (window)
            options.makeWorld = [size, samples](const engine::Registry& r, engine::WorldOptions o) {
                engine::WindowOptions w;
                w.vsync = false;
                applySizeAndSamples(w, size, samples);
                auto world = app::createWindowWorld(r, std::move(o), w);
                if (world) world->module<engine::RenderModule>()->setKeepSceneLayer(true);
                return world;
            };
        app::ScenarioRunner runner(registry, options);
        return runner.runFile(scenario);
    }

    engine::StderrLogSink stderrSink;
    engine::ScopedLogSink logScope(stderrSink);
    engine::WorldOptions options;
    options.contentDir = content;
    options.storePath = prefs.empty() ? engine::defaultStorePath() : prefs;
    std::unique_ptr<engine::World> world;
    if (window || (!headless && hasDisplay())) {
        engine::WindowOptions windowOptions;
        applySizeAndSamples(windowOptions, size, samples);
        world = app::createWindowWorld(registry, options, windowOptions);
        // A player's window gets ads as a real network serves them; scenarios set their own cap.
        if (world) ads::AdNetwork::of(*world).setFrequencyCap(ads::kWindowFrequencyCap);
        if (!world) std::fprintf(stderr, "mission120: no window could be opened; running headless\n");
    }
    if (!world) world = app::createHeadlessWorld(registry, options);
    if (!appId.empty()) world->app().setIdentifier(appId);
    world->app().setDevelopment(dev);
    if (!promoFeed.empty()) world->app().setSetting(promo_feed::kFeedSetting, promoFeed);
    if (platform == "android") world->app().setPlatform(engine::RuntimePlatform::Android);
    if (platform == "ios") world->app().setPlatform(engine::RuntimePlatform::IPhonePlayer);

    if (scene.empty()) {
        if (world->buildScenes().empty()) {
            std::fprintf(stderr,
                         "mission120: the build lists no scene to start (content/scenes/build.json)\n");
            return 1;
        }
        scene = world->buildScenes().front();
    }
    if (!world->loadSceneNow(scene)) return 1;
    if (auto* render = world->module<engine::RenderModule>()) {
        app::runWindowLoop(*world, frames);
        if (!screenshot.empty() && !engine::writePng(render->lastFrame(), screenshot))
            std::fprintf(stderr, "mission120: cannot write the screenshot %s\n", screenshot.c_str());
    } else {
        if (!screenshot.empty()) std::fprintf(stderr, "mission120: no window, so no screenshot\n");
        const int total = frames < 0 ? 600 : frames;
        for (int i = 0; i < total && !world->app().quitRequested(); ++i) world->runFrame(1.0f / 60.0f);
    }
    world->store().flush();
    return 0;
}
