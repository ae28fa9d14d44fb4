// The store's flushes, each side by side with its limit: the same eight writes coalesced into one
// flush against flushed one by one, and the main menu's first frame with the store on disk against
// the same frame with the store in memory (no disk at all).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "side_by_side.h"

namespace {

std::filesystem::path tempFolder() {
    char pattern[] = "/tmp/mission120-bench-XXXXXX";
    return std::filesystem::path(::mkdtemp(pattern));
}

const char* const kKeys[] = {"level",   "levelUnlock",   "score",        "rateUs",
                             "control", "swordSelected", "sword1Unlock", "sword2Unlock"};

// Eight writes each flushed against the same writes coalesced into one flush at the end of the frame;
// both files read back the same values before timing. `ratio` is coalesced against one by one.
void EightWritesCoalescedVsFlushedOneByOne(benchmark::State& state) {
    const auto dir = tempFolder();
    engine::KeyValueStore oneByOne((dir / "each.json").string());
    engine::KeyValueStore coalesced((dir / "once.json").string());
    int value = 0;
    auto eachFlushed = [&] {
        for (const char* key : kKeys) {
            oneByOne.setInt(key, ++value);
            oneByOne.flush();
        }
    };
    auto allAtOnce = [&] {
        int v = value - 8;
        for (const char* key : kKeys) {
            coalesced.setInt(key, ++v);
            coalesced.requestFlush();
        }
        coalesced.flushIfRequested();
    };
    eachFlushed();
    allAtOnce();
    engine::KeyValueStore each((dir / "each.json").string()), once((dir / "once.json").string());
    bool same = true;
    for (const char* key : kKeys) same = same && each.getInt(key, -1) == once.getInt(key, -2);
    if (!bench::sameWork(state, same, same ? "both files hold the eight values" : "the files differ")) return;
    bench::sideBySide(
        state,
        [&] {
            value += 8;
            allAtOnce();
        },
        [&] {
            value -= 8;
            eachFlushed();
        });
    std::filesystem::remove_all(dir);
}
BENCHMARK(EightWritesCoalescedVsFlushedOneByOne)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main menu's first frame with the store on disk against the same frame with the store in memory
// (the limit: no disk at all); both frames make the same writes (counted before timing), the one on
// disk flushing them. `flushes` counts the frame's flushes.
void MainMenuFirstFrameVsInMemory(benchmark::State& state) {
    const auto dir = tempFolder();
    int renames = 0;
    using Entries = std::vector<std::pair<std::string, int>>;
    auto firstFrame = [&](bool onDisk, Entries* writes) {
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        if (onDisk) options.storePath = (dir / "prefs.json").string();
        auto world = app::createHeadlessWorld(app::gameRegistry(), std::move(options));
        world->store().faultHook = [&](std::string_view step) { renames += step == "renamed"; };
        world->loadSceneNow("MainMenu");
        world->runFrame(static_cast<float>(app::kFrameSeconds));
        world->store().faultHook = nullptr;
        if (writes) *writes = world->store().entries();
    };
    Entries onDisk, inMemory;
    std::filesystem::remove(dir / "prefs.json");
    firstFrame(true, &onDisk);
    firstFrame(false, &inMemory);
    const bool wrote = renames > 0;
    if (!bench::sameWork(state, wrote && onDisk == inMemory,
                         std::string(onDisk == inMemory ? "the same values" : "different values") +
                             (wrote ? ", flushed on disk" : ", nothing flushed on disk")))
        return;
    renames = 0;
    bench::sideBySide(
        state,
        [&] {
            std::filesystem::remove(dir / "prefs.json");
            firstFrame(true, nullptr);
        },
        [&] { firstFrame(false, nullptr); });
    state.counters["flushes"] = benchmark::Counter(renames / 2.0, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}
BENCHMARK(MainMenuFirstFrameVsInMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
