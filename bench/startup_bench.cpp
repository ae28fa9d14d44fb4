// Start-up and whole-game figures: the game started headless up to its first main-menu frame, as a
// fresh process, against a C++ program that makes an empty Bullet world (bench/baseline); where the
// game's own start-up time goes; and one headless GamePlay frame. Run:
//   build/default/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/level_in_play.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "side_by_side.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class Sink : public engine::LogSink {
  public:
    void write(const engine::LogLine&) override {}
};

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;  // ran to its end with exit status 0
};

// Runs a program to its end with its output thrown away: wall time and peak resident memory.
Run spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::filesystem::path benchDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Target: at most 2× the empty-Bullet program, in time (`ratio`) and peak memory (`rss_ratio`).
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    const std::string prefs = (std::filesystem::temp_directory_path() / "m120_startup_bench.json").string();
    const std::vector<std::string> game = {(dir.parent_path() / "mission120").string(),
                                           "--headless",
                                           "--scene",
                                           "MainMenu",
                                           "--frames",
                                           "1",
                                           "--prefs",
                                           prefs};
    const std::vector<std::string> baseline = {(dir / "empty_bullet").string()};
    spawnAndWait(game);  // the store file exists from here on, as on every start but the first
    // Both run to their end: the game through its first menu frame, the program through its world.
    const bool gameOk = spawnAndWait(game).ok, baseOk = spawnAndWait(baseline).ok;
    if (!bench::sameWork(state, gameOk && baseOk,
                         std::string("the game ") + (gameOk ? "drew its first menu frame" : "failed") +
                             ", the empty Bullet program " + (baseOk ? "ran" : "failed")))
        return;
    double gameTotal = 0, baseTotal = 0, gamePeak = 0, basePeak = 0;
    for (auto _ : state) {
        const Run g = spawnAndWait(game);
        const Run b = spawnAndWait(baseline);
        gameTotal += g.seconds;
        baseTotal += b.seconds;
        gamePeak = std::max(gamePeak, g.peakMiB);
        basePeak = std::max(basePeak, b.peakMiB);
        state.SetIterationTime(g.seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = gameTotal / n * 1e3;
    state.counters["limit_ms"] = baseTotal / n * 1e3;
    state.counters["ratio"] = baseTotal > 0 ? gameTotal / baseTotal : 0;
    state.counters["peak_MiB"] = gamePeak;
    state.counters["limit_peak_MiB"] = basePeak;
    state.counters["rss_ratio"] = basePeak > 0 ? gamePeak / basePeak : 0;
    std::filesystem::remove(prefs);
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game's own start-up in this process, phase by phase (ms): the registry, the headless world
// (modules, font, store), the main menu's scene (parse and objects), its first frame.
void BM_StartupPhases(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const std::string prefs = (std::filesystem::temp_directory_path() / "m120_phases_bench.json").string();
    double registry = 0, world = 0, scene = 0, frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const engine::Registry& r = app::gameRegistry();
        const auto t1 = Clock::now();
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        options.storePath = prefs;
        auto w = app::createHeadlessWorld(r, options);
        const auto t2 = Clock::now();
        w->loadSceneNow("MainMenu");
        const auto t3 = Clock::now();
        w->runFrame(static_cast<float>(app::kFrameSeconds));
        const auto t4 = Clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        registry += ms(t0, t1);
        world += ms(t1, t2);
        scene += ms(t2, t3);
        frame += ms(t3, t4);
        state.SetIterationTime(ms(t0, t4) / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["registry_ms"] = registry / n;
    state.counters["world_ms"] = world / n;
    state.counters["scene_ms"] = scene / n;
    state.counters["first_frame_ms"] = frame / n;
    std::filesystem::remove(prefs);
}
BENCHMARK(BM_StartupPhases)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One headless frame of each level in play (app/level_in_play.h) to the end of the measured frames.
// The limit is the frame budget at 60 frames a second; `player_moved_m` shows the level was in play.
void BM_GamePlayFrame(benchmark::State& state) {
    Sink sink;
    engine::ScopedLogSink scope(sink);
    const int level = static_cast<int>(state.range(0));
    const std::string prefs = (std::filesystem::temp_directory_path() / "m120_gameplay_bench.json").string();
    std::filesystem::remove(prefs);
    engine::WorldOptions options;
    options.contentDir = M120_CONTENT_DIR;
    options.storePath = prefs;
    auto world = app::createHeadlessWorld(app::gameRegistry(), options);
    const std::size_t objects = app::startLevelInPlay(*world, level);
    if (objects == 0) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    engine::SceneObject* player = world->findWithTag("Player");
    const engine::Vec3 from = player ? player->transform().position() : engine::Vec3(0);
    for (int i = 0; i < 30; ++i) world->runFrame(static_cast<float>(app::kFrameSeconds));
    // In play: the clock runs, the player is there and (but for the aircraft of levels 7 and 9, which
    // stay on their pads at half throttle) moves; the driven vehicle carries the tag when seated.
    if (engine::SceneObject* now = world->findWithTag("Player")) player = now;
    const float moved = player ? glm::distance(from, player->transform().position()) : 0;
    char what[96];
    std::snprintf(what, sizeof what, "in play: time scale %.1f, the player moved %.2f m in 0.5 s",
                  world->time().scale(), moved);
    if (!bench::sameWork(state, world->time().scale() > 0 && player, what)) return;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world->runFrame(static_cast<float>(app::kFrameSeconds));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
    }
    bench::againstLimit(state, total / static_cast<double>(state.iterations()), app::kFrameSeconds);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["time_scale"] = world->time().scale();
    state.counters["player_moved_m"] = player ? glm::distance(from, player->transform().position()) : -1;
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs + ".bak");
}
BENCHMARK(BM_GamePlayFrame)
    ->DenseRange(1, 9)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
