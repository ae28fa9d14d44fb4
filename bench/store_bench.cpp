// The store's flushes: eight writes flushed one by one against the same writes coalesced into one
// flush, and the main menu's first frame with the store on disk against the same frame with the
// store in memory (the limit: no disk at all).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "platform/engine.h"

namespace {

std::filesystem::path tempFolder() {
    char pattern[] = "/tmp/mission120-bench-XXXXXX";
    return std::filesystem::path(::mkdtemp(pattern));
}

const char* const kKeys[] = {"level",   "levelUnlock",   "score",        "rateUs",
                             "control", "swordSelected", "sword1Unlock", "sword2Unlock"};

void EightWritesFlushedOneByOne(benchmark::State& state) {
    const auto dir = tempFolder();
    engine::KeyValueStore store((dir / "prefs.json").string());
    int value = 0;
    for (auto _ : state)
        for (const char* key : kKeys) {
            store.setInt(key, ++value);
            store.flush();
        }
    std::filesystem::remove_all(dir);
}
BENCHMARK(EightWritesFlushedOneByOne)->Unit(benchmark::kMillisecond);

void EightWritesCoalesced(benchmark::State& state) {
    const auto dir = tempFolder();
    engine::KeyValueStore store((dir / "prefs.json").string());
    int value = 0;
    for (auto _ : state) {
        for (const char* key : kKeys) {
            store.setInt(key, ++value);
            store.requestFlush();
        }
        store.flushIfRequested();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(EightWritesCoalesced)->Unit(benchmark::kMillisecond);

// Arg 0: the store in memory; 1: on disk. Counts the flushes the frame makes.
void MainMenuFirstFrame(benchmark::State& state) {
    const auto dir = tempFolder();
    int renames = 0;
    for (auto _ : state) {
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        if (state.range(0)) options.storePath = (dir / "prefs.json").string();
        auto world = app::createHeadlessWorld(app::gameRegistry(), std::move(options));
        world->store().faultHook = [&](std::string_view step) { renames += step == "renamed"; };
        world->loadSceneNow("MainMenu");
        world->runFrame(1.0f / 60.0f);
        world->store().faultHook = nullptr;
    }
    state.counters["flushes"] = benchmark::Counter(renames / 2.0, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}
BENCHMARK(MainMenuFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
