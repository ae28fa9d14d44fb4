// Determinism across builds and machines: each scenario below plays a level a fixed number of frames
// and the world's transform hash must be the pinned one. A deliberate change to a level, the physics
// or the frame loop moves a hash: the failure prints the new value; re-pin it here (see
// docs/architecture.md, "Pinned determinism").
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "app/game.h"
#include "app/scenario.h"

namespace {

struct Pinned {
    const char* name;
    const char* script;
    std::uint64_t hash;
};

const Pinned kPinned[] = {
    {"car_level2", R"(seed 1
prefs level 2
prefs levelUnlock 2
start GamePlay
frames 2
call MissionUI.btnCloseBriefing
click /Levels/Level2/LevelCanvas/MissionButton
frames 380
axis Throttle 1
axis Steer 0.3
frames 240
)",
     0x2d54c3fe53b1e979ull},
    {"ship_level5", R"(seed 1
prefs level 5
prefs levelUnlock 5
start GamePlay
frames 2
call MissionUI.btnCloseBriefing
click /Levels/Level5/LevelCanvas/MissionButton
axis Throttle 1
frames 360
axis Steer -0.5
frames 120
)",
     0xd3e73bf8ca6b648cull},
    {"helicopter_level7", R"(seed 1
prefs level 7
prefs levelUnlock 7
start GamePlay
frames 2
call MissionUI.btnCloseBriefing
click /Levels/Level7/LevelCanvas/MissionButton
frames 1
click /Levels/Level7/LevelCanvas/HeliControlls/HeliHud/InfoPanel/Close
key 32 down
frames 156
key 32 up
key 119 down
frames 120
key 119 up
)",
     0x4ce1dc59524caf70ull},
    {"drone_field", R"(seed 7
start ${dir}/../scenes/drone/scenes/DroneField.json
frames 720
)",
     0x975e2b9e17e03ea5ull},
};

void PrintTo(const Pinned& p, std::ostream* os) {
    *os << p.name;
}

class PinnedHash : public ::testing::TestWithParam<Pinned> {};

TEST_P(PinnedHash, TheWorldReachesThePinnedTransforms) {
    const Pinned& p = GetParam();
    app::ScenarioOptions options;
    options.contentDir = M120_CONTENT_DIR;
    app::ScenarioRunner runner(app::gameRegistry(), options);
    ASSERT_EQ(runner.runText(p.script, std::string(p.name) + ".play", M120_TEST_DIR "/scenarios"), 0)
        << runner.lastMessage();
    const std::uint64_t hash = runner.world().transformHash();
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, p.hash) << p.name << ": the transform hash is now " << shown
                            << "; if the change is deliberate, pin it in tests/app/golden_hash_test.cpp";
}

INSTANTIATE_TEST_SUITE_P(Levels, PinnedHash, ::testing::ValuesIn(kPinned),
                         [](const ::testing::TestParamInfo<Pinned>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
