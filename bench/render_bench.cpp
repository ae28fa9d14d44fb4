// The GamePlay scene in a 1280×720 window, frame by frame: the time split into simulation (everything
// but drawing) and drawing, and the draw calls per frame. Level 1 with each part of the full look
// (shadow map, 4× multisampling) on and off and as the game draws on this renderer; and levels 1, 6
// and 9 at each graphics quality, against the 30 frames a second that the low quality is for. Needs a
// display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/window/window_face.h"
#include "platform/window/render_module.h"
#include "side_by_side.h"

namespace {

struct Frames {
    double total = 0, drawing = 0, calls = 0;
};

// Level `level` of GamePlay in a window, past the first frames (where textures and glyphs are
// uploaded), then the measured ones.
void playLevel(benchmark::State& state, int level, const engine::WindowOptions& window) {
    const std::string prefs = (std::filesystem::temp_directory_path() / "m120_render_bench.json").string();
    std::filesystem::remove(prefs);
    engine::WorldOptions options;
    options.contentDir = M120_CONTENT_DIR;
    options.storePath = prefs;
    auto world = app::createWindowWorld(app::gameRegistry(), options, window);
    if (!world) {
        state.SkipWithError("no window opens here (no display)");
        return;
    }
    world->store().setInt("level", level);
    world->store().setInt("levelUnlock", 9);
    if (!world->loadSceneNow("GamePlay")) {
        state.SkipWithError("the GamePlay scene does not load");
        return;
    }
    auto* render = world->module<engine::RenderModule>();
    for (int i = 0; i < 30; ++i) world->runFrame(static_cast<float>(app::kFrameSeconds));
    // What makes a frame: the level's meshes drawn (a draw a shape and list, the sky) at the window's size.
    const bool drawn = render->stats().drawCalls >= 4 && render->canvasSize().x == window.width &&
                       render->canvasSize().y == window.height;
    if (!bench::sameWork(state, drawn,
                         std::to_string(render->stats().drawCalls) + " draw calls at " +
                             std::to_string(static_cast<int>(render->canvasSize().x)) + "x" +
                             std::to_string(static_cast<int>(render->canvasSize().y))))
        return;
    Frames f;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world->runFrame(static_cast<float>(app::kFrameSeconds));
        f.total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.drawing += render->stats().drawSeconds;
        f.calls += render->stats().drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["simulation_ms"] = (f.total - f.drawing) / n * 1e3;
    state.counters["drawing_ms"] = f.drawing / n * 1e3;
    state.counters["draw_calls"] = f.calls / n;
    state.counters["samples"] = render->stats().samples;
    state.counters["fps"] = n / f.total;
    bench::againstLimit(state, f.total / n, 1.0 / 30.0);
    world.reset();
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs + ".bak");
}

void GamePlayFrame(benchmark::State& state) {
    engine::WindowOptions window;
    window.vsync = false;
    // Samples -1: the game's own choice for this renderer (none on a software one); else that many,
    // on a software renderer too.
    if (state.range(0) >= 0) window.samples = window.softwareSamples = static_cast<int>(state.range(0));
    // The looks of the high quality, whatever this renderer's own quality is.
    window.quality = engine::GraphicsQuality::High;
    window.shadowSize = static_cast<int>(state.range(1));
    playLevel(state, 1, window);
}
// Without multisampling and shadows, with each alone, with both (the full look, a graphics card's),
// and as the game draws on this renderer.
BENCHMARK(GamePlayFrame)
    ->ArgNames({"samples", "shadow"})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({0, 1024})
    ->Args({4, 1024})
    ->Args({-1, 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// A level at graphics quality high (1) or low (0), as the game draws on this renderer; `ratio` is the
// frame against 1/30 s. Target: low at 30 frames a second or more on level 1 (ratio at most 1).
void GamePlayQuality(benchmark::State& state) {
    engine::WindowOptions window;
    window.vsync = false;
    window.quality = state.range(1) ? engine::GraphicsQuality::High : engine::GraphicsQuality::Low;
    playLevel(state, static_cast<int>(state.range(0)), window);
}
BENCHMARK(GamePlayQuality)
    ->ArgNames({"level", "high"})
    ->ArgsProduct({{1, 6, 9}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
