// The soak: the scenarios that win the nine levels, played back to back headless, round after round
// in one process. The suite plays one round; M120_SOAK_ROUNDS=50 (see README) plays many and checks
// that memory after the warm-up round stays flat.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/game.h"
#include "app/scenario.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> winningScenarios() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(M120_TEST_DIR "/scenarios")) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("level") &&
            (name.ends_with("_goal.play") || name.ends_with("_sniper.play") ||
             name.ends_with("_good_run.play") || name == "level7_flight.play" || name == "level9_plane.play"))
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

double residentMiB() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int rounds() {
    const char* env = std::getenv("M120_SOAK_ROUNDS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 1;
}

TEST(Soak, TheNineLevelsWonBackToBackKeepMemoryFlat) {
    const auto scenarios = winningScenarios();
    ASSERT_GE(scenarios.size(), 9u);
    const int total = rounds();
    std::vector<double> afterRound;
    for (int round = 0; round < total; ++round) {
        for (const auto& file : scenarios) {
            app::ScenarioOptions options;
            options.contentDir = M120_CONTENT_DIR;
            app::ScenarioRunner runner(app::gameRegistry(), options);
            ASSERT_EQ(runner.runFile(file), 0) << "round " << round + 1 << ": " << runner.lastMessage();
        }
        afterRound.push_back(residentMiB());
        std::printf("soak: round %d of %d, resident %.1f MiB\n", round + 1, total, afterRound.back());
    }
    if (afterRound.size() < 3) return;
    // The first round warms up (fonts, templates, allocator pools); after it memory stays within a few MB.
    const double warm = afterRound[1];
    const double peak = *std::max_element(afterRound.begin() + 1, afterRound.end());
    RecordProperty("residentAfterWarmUpMiB", std::to_string(warm));
    RecordProperty("residentPeakMiB", std::to_string(peak));
    EXPECT_LE(peak - warm, 4.0) << "memory grew from " << warm << " to " << peak << " MiB after the warm-up";
}

}  // namespace
