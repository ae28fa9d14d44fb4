// The GamePlay scene in a 1280×720 window, frame by frame: the time split into simulation (everything
// but drawing) and drawing, and the draw calls per frame; with the full look (shadow map, 4× multisampling),
// without them and as the game draws on this renderer, in the same run. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/game.h"
#include "app/window/window_face.h"
#include "platform/window/render_module.h"

namespace {

void GamePlayFrame(benchmark::State& state) {
    engine::WorldOptions options;
    options.contentDir = M120_CONTENT_DIR;
    engine::WindowOptions window;
    window.vsync = false;
    // Samples -1: the game's own choice for this renderer (none on a software one); else that many,
    // on a software renderer too.
    if (state.range(0) >= 0) window.samples = window.softwareSamples = static_cast<int>(state.range(0));
    window.shadowSize = static_cast<int>(state.range(1));
    auto world = app::createWindowWorld(app::gameRegistry(), options, window);
    if (!world) {
        state.SkipWithError("no window opens here (no display)");
        return;
    }
    if (!world->loadSceneNow("GamePlay")) {
        state.SkipWithError("the GamePlay scene does not load");
        return;
    }
    auto* render = world->module<engine::RenderModule>();
    // Past the first frames, where textures and glyphs are uploaded.
    for (int i = 0; i < 30; ++i) world->runFrame(1.0f / 60.0f);
    double total = 0, drawing = 0, calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world->runFrame(1.0f / 60.0f);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawing += render->stats().drawSeconds;
        calls += render->stats().drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["simulation_ms"] = (total - drawing) / n * 1e3;
    state.counters["drawing_ms"] = drawing / n * 1e3;
    state.counters["draw_calls"] = calls / n;
    state.counters["width"] = render->canvasSize().x;
    state.counters["height"] = render->canvasSize().y;
    state.counters["samples"] = render->stats().samples;
}
// Without multisampling and shadows (the look of before), with each alone, with both (the full look,
// a graphics card's), and as the game draws on this renderer.
BENCHMARK(GamePlayFrame)
    ->ArgNames({"samples", "shadow"})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({0, 1024})
    ->Args({4, 1024})
    ->Args({-1, 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
