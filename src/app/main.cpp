// mission120: the game, its headless runs and the scenario runner.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/content_dir.h"
#include "app/game.h"
#include "app/run_log.h"
#include "app/scenario.h"
#include "app/window/window_face.h"
#include "monetisation/cross_promo.h"
#include "platform/ads.h"
#include "platform/engine/render/picture.h"
#include "platform/http.h"
#include "platform/window/render_module.h"

namespace {

// A variable that is set but empty counts as no display: DISPLAY="" with WAYLAND_DISPLAY unset
// gives false.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

/// The window's own options: `--samples N` (negative: not given), an explicit count holding on a
/// software renderer too. The quality and the window's size are the settings' (with the command line's
/// overrides for the run).
engine::WindowOptions windowOptions(const app::CommandLine& cl) {
    engine::WindowOptions w;
    // Zero passes this test, so `--samples 0` is an explicit count and replaces both defaults.
    if (cl.samples >= 0) w.samples = w.softwareSamples = cl.samples;
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::parseCommandLine(argc, argv);
    // An exit code that is set, even 0, ends the run here. Code 0 prints its message to stdout,
    // where it can be piped, and any other code prints to stderr.
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    const app::CommandLine& cl = parsed.options;
    if (cl.scenarioHelp) {
        std::fputs(app::scenarioReference().c_str(), stdout);
        return 0;
    }
    std::string content = cl.content;
    // The search runs only without --content; a folder given there is taken as it is, and a bad
    // one shows up when the registry or the scene is loaded.
    if (content.empty()) {
        const auto candidates = app::contentCandidates(app::programDir(), std::getenv("MISSION120_DATA_DIR"));
        content = app::findContentDir(candidates);
        if (content.empty()) {
            std::fprintf(stderr, "mission120: the game's content is not in any of:");
            for (const std::string& dir : candidates) std::fprintf(stderr, " %s", dir.c_str());
            std::fprintf(stderr, " (give --content DIR or set MISSION120_DATA_DIR)\n");
            return 1;
        }
    }
    const bool playingScenario = !cl.scenario.empty();
    // A scenario prints its own log (--verbose); a game run keeps the last run's log for bug reports.
    std::string logError;
    const auto runLog = app::RunLog::open({.verbose = cl.verbose,
                                           .printToStderr = !playingScenario,
                                           .logFile = cl.logFile,
                                           .keepLastRun = !playingScenario},
                                          logError);
    if (!runLog) {
        std::fprintf(stderr, "%s\n", logError.c_str());
        return 1;
    }

    auto madeRegistry = app::makeGameRegistry(content);
    if (!madeRegistry) {
        std::fprintf(stderr, "mission120: %s\n", madeRegistry.error().c_str());
        return 1;
    }
    // The first star opens the result, the second the pointer in it. `madeRegistry` keeps
    // ownership, and since it is declared before the runner and the world, it is destroyed after
    // them and this reference stays good for both.
    const engine::Registry& registry = **madeRegistry;

    if (playingScenario) {
        app::ScenarioOptions options;
        // Both paths go to the scenario as given, even when empty; the default store and settings
        // paths are filled in only for a game run, further down.
        options.prefsPath = cl.prefs;
        options.settingsPath = cl.settings;
        options.settingsOverrides = app::settingsOverrides(cl);
        options.verbose = cl.verbose;
        options.development = cl.dev;
        options.contentDir = content;
        // Under --window the scenario draws every frame, so it can take screenshots.
        if (cl.window)
            options.makeWorld = [&cl](const engine::Registry& r, engine::WorldOptions o) {
                // The lambda holds `cl` by reference, which is sound because `parsed` lives until
                // main returns. With vsync off, frames do not wait for the display's refresh. The
                // world may come back null when no window opens, so it is tested before its render
                // module is touched.
                engine::WindowOptions w = windowOptions(cl);
                w.vsync = false;
                auto world = app::createWindowWorld(r, std::move(o), w);
                if (world) world->module<engine::RenderModule>()->setKeepSceneLayer(true);
                return world;
            };
        app::ScenarioRunner runner(registry, options);
        return runner.runFile(cl.scenario);
    }

    engine::WorldOptions options;
    options.contentDir = content;
    options.storePath = cl.prefs.empty() ? engine::defaultStorePath() : cl.prefs;
    options.settingsPath = cl.settings.empty() ? engine::defaultSettingsPath() : cl.settings;
    options.settingsOverrides = app::settingsOverrides(cl);
    std::unique_ptr<engine::World> world;
    // --window wins over --headless when both are given. With neither, the display variables
    // decide.
    if (cl.window || (!cl.headless && hasDisplay())) {
        // `options` is passed without a move, because the headless world below needs it again if
        // no window opens.
        world = app::createWindowWorld(registry, options, windowOptions(cl));
        // A player's window gets ads as a real network serves them; scenarios set their own cap.
        if (world) ads::AdNetwork::of(*world).setFrequencyCap(ads::kWindowFrequencyCap);
        if (!world) std::fprintf(stderr, "mission120: no window could be opened; running headless\n");
    }
    // Reached with a null world in two cases: no window was wanted, or opening one failed.
    if (!world) world = app::createHeadlessWorld(registry, options);
    // The identifier, platform and promotion settings are all in place before the first scene
    // loads, so its scripts never run with the earlier values.
    if (!cl.appId.empty()) world->app().setIdentifier(cl.appId);
    world->app().setDevelopment(cl.dev);
    http::HttpModule::of(*world).setCacheDir(http::defaultCacheDir());
    if (!cl.promoFeed.empty()) world->app().setSetting(promo_feed::kFeedSetting, cl.promoFeed);
    if (!cl.crossPromotion.empty()) world->app().setSetting(promo_feed::kEnabledSetting, cl.crossPromotion);
    // Any other platform value, or none, leaves the world's own platform unchanged.
    if (cl.platform == "android") world->app().setPlatform(engine::RuntimePlatform::Android);
    if (cl.platform == "ios") world->app().setPlatform(engine::RuntimePlatform::IPhonePlayer);

    std::string scene = cl.scene;
    if (scene.empty()) {
        // Tested first because front() on an empty list is undefined.
        if (world->buildScenes().empty()) {
            std::fprintf(stderr,
                         "mission120: the build lists no scene to start (content/scenes/build.json)\n");
            return 1;
        }
        scene = world->buildScenes().front();
    }
    if (!world->loadSceneNow(scene)) return 1;
    int exitCode = 0;
    // The world itself tells which face is running, not the options: a --window run that fell back
    // to headless has no render module and takes the other branch.
    if (auto* render = world->module<engine::RenderModule>()) {
        app::runWindowLoop(*world, cl.frames);
        if (!cl.screenshot.empty())
            if (const auto written = engine::writePng(render->lastFrame(), cl.screenshot); !written) {
                // A failed write changes only the exit code; the run still goes on to save the
                // store below.
                std::fprintf(stderr, "mission120: cannot write the screenshot: %s\n",
                             written.error().c_str());
                exitCode = 1;
            }
    } else {
        if (!cl.screenshot.empty()) std::fprintf(stderr, "mission120: no window, so no screenshot\n");
        // Without a frame count a headless run plays 600 frames, 600 / 60 = 10 seconds of game
        // time. A count of 0 runs none, and a quit request is checked before each frame, so it
        // ends the loop early.
        const int total = cl.frames < 0 ? 600 : cl.frames;
        for (int i = 0; i < total && !world->app().quitRequested(); ++i)
            world->runFrame(static_cast<float>(app::kFrameSeconds));
    }
    // The store is written on every run that gets this far, the settings only if a flush was asked
    // for.
    world->store().flush();
    world->settings().store().flushIfRequested();
    return exitCode;
}
