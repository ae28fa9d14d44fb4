// The player's settings: kept in a store file of their own, read within their ranges, overridden for a
// run without being written, and recovered from the last good copy like the progress store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/minimap.h"
#include "support/test_world.h"

using engine::GraphicsQuality;
using engine::MinimapOrientation;
using engine::Settings;
using engine::WindowSize;
using testing_support::readText;
using testing_support::TempDir;

namespace {

// Gives each test a folder of its own and catches what is logged. The capture must be declared
// before the scope that uses it, so that it is built first and destroyed last.
class SettingsFile : public ::testing::Test {
  protected:
    SettingsFile() : scope(capture) {}
    // The mission120 folder does not exist at first. Saving has to create it.
    std::string file() const { return (dir / "mission120" / "settings.json").string(); }
    TempDir dir;
    engine::CaptureLogSink capture;
    engine::ScopedLogSink scope;
};

TEST_F(SettingsFile, ANewPlayerGetsTheDefaultsAndNothingIsWritten) {
    Settings s(file());
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.effectsVolume(), 100);
    EXPECT_FALSE(s.fullscreen());
    EXPECT_EQ(s.windowSize(), (WindowSize{1280, 720}));
    EXPECT_TRUE(s.vsync());
    EXPECT_EQ(s.quality(), GraphicsQuality::High);
    EXPECT_EQ(s.minimap(), MinimapOrientation::HeadingUp);
    EXPECT_TRUE(s.crossPromotion());
    // High is only the default here: reading a setting does not count as choosing it.
    EXPECT_FALSE(s.qualityChosen());
    // Nothing was changed, so no write is requested and this call leaves the disk alone.
    s.store().flushIfRequested();
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsFile, EveryChangeIsKeptAcrossRuns) {
    {
        // The block ends this object before the file is opened again, so the values below can only
        // come from disk.
        Settings s(file());
        s.setMusicVolume(40);
        s.setEffectsVolume(70);
        s.setFullscreen(true);
        s.setWindowSize({1600, 900});
        s.setVsync(false);
        s.setQuality(GraphicsQuality::Low);
        s.setMinimap(MinimapOrientation::NorthUp);
        s.setCrossPromotion(false);
        // The setters only ask for a write. flushIfRequested carries it out and reports that it
        // did.
        EXPECT_TRUE(s.store().flushRequested());
        EXPECT_TRUE(s.store().flushIfRequested());
    }
    Settings again(file());
    EXPECT_EQ(again.musicVolume(), 40);
    EXPECT_EQ(again.effectsVolume(), 70);
    EXPECT_TRUE(again.fullscreen());
    EXPECT_EQ(again.windowSize(), (WindowSize{1600, 900}));
    EXPECT_FALSE(again.vsync());
    EXPECT_EQ(again.quality(), GraphicsQuality::Low);
    EXPECT_EQ(again.minimap(), MinimapOrientation::NorthUp);
    EXPECT_FALSE(again.crossPromotion());
    // The text is compared exactly: keys in the order they were first set, switches as 1 or 0,
    // enums as numbers, the window size split over two keys, and a newline at the end.
    EXPECT_EQ(readText(file()), R"({
  "musicVolume": 40,
  "effectsVolume": 70,
  "fullscreen": 1,
  "windowWidth": 1600,
  "windowHeight": 900,
  "vsync": 0,
  "quality": 0,
  "minimap": 0,
  "crossPromotion": 0
}
)");
}

TEST_F(SettingsFile, ValuesOutOfRangeReadAsTheNearestAllowed) {
    {
        // The stream does not create folders, and no Settings has saved anything yet that would
        // have.
        std::filesystem::create_directories(dir / "mission120");
        std::ofstream(file())
            << R"({"musicVolume": 250, "effectsVolume": -3, "fullscreen": 7, "windowWidth": 10,
            "windowHeight": 99999, "vsync": -1, "quality": 5, "minimap": -2})";
    }
    // Numbers are moved to the nearer end of their range: 250 becomes 100, -3 becomes 0, quality 5
    // becomes High and minimap -2 becomes NorthUp. For the switches 7 reads as on and -1 as off.
    Settings s(file());
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.effectsVolume(), 0);
    EXPECT_TRUE(s.fullscreen());
    EXPECT_EQ(s.windowSize(), (WindowSize{Settings::kMinWindowSide, Settings::kMaxWindowSide}));
    EXPECT_FALSE(s.vsync());
    EXPECT_EQ(s.quality(), GraphicsQuality::High);
    EXPECT_EQ(s.minimap(), MinimapOrientation::NorthUp);
    s.setMusicVolume(140);
    // Setting limits the value too, before it is stored: 140 goes into the store as 100.
    EXPECT_EQ(s.store().getInt(Settings::kMusicVolume), 100);
}

TEST_F(SettingsFile, ACorruptFileIsSetAsideAndTheLastGoodCopyComesBack) {
    {
        Settings s(file());
        s.setMusicVolume(30);
        // One flush is enough for a good copy to exist beside the file, and the recovery below
        // depends on it.
        s.store().flush();
    }
    // A hand edit that is not the store's format: a switch written as a word.
    std::ofstream(file()) << R"({"musicVolume": 50, "fullscreen": true})";
    Settings s(file());
    // The damaged file is given up as a whole. Its 50 is well formed, but the 30 from the copy is
    // what counts.
    EXPECT_EQ(s.musicVolume(), 30);
    EXPECT_TRUE(std::filesystem::exists(file() + ".corrupt-1"));
    EXPECT_TRUE(capture.contains("store: recovered from the last good copy " + file() + ".bak"));
}

TEST_F(SettingsFile, TheCommandLinesValuesHoldForTheRunAndAreNeverWritten) {
    engine::SettingsOverrides run;
    run.fullscreen = true;
    run.windowSize = WindowSize{800, 600};
    run.quality = GraphicsQuality::Low;
    {
        Settings s(file(), run);
        EXPECT_TRUE(s.fullscreen());
        EXPECT_EQ(s.windowSize(), (WindowSize{800, 600}));
        EXPECT_EQ(s.quality(), GraphicsQuality::Low);
        // A quality from the command line counts as chosen, although the player set nothing.
        EXPECT_TRUE(s.qualityChosen());
        s.setMusicVolume(60);
        s.store().flush();
    }
    // Three overrides were in force during the flush, and only the volume that was really set is
    // in the file.
    EXPECT_EQ(readText(file()), "{\n  \"musicVolume\": 60\n}\n");
    // The player's own choice ends the override of what it sets, and only that.
    Settings s(file(), run);
    // Changing one setting drops the override for that one alone, so the window keeps its 800 by
    // 600.
    s.setFullscreen(false);
    EXPECT_FALSE(s.fullscreen());
    EXPECT_EQ(s.windowSize(), (WindowSize{800, 600}));
    s.setQuality(GraphicsQuality::High);
    EXPECT_EQ(s.quality(), GraphicsQuality::High);
}

TEST_F(SettingsFile, TheRendererDecidesTheQualityUntilThePlayerChoosesOne) {
    Settings s(file());
    const auto before = s.revision();
    s.setDefaultQuality(GraphicsQuality::Low);
    EXPECT_EQ(s.quality(), GraphicsQuality::Low);
    // The revision grows when the effective settings change, even if the change came from a new
    // default and not from the player.
    EXPECT_GT(s.revision(), before);
    s.setQuality(GraphicsQuality::High);
    // A default that arrives after the player's choice must not replace it.
    s.setDefaultQuality(GraphicsQuality::Low);
    EXPECT_EQ(s.quality(), GraphicsQuality::High);
}

TEST_F(SettingsFile, OnlyTheSettingsKeysCanBeSet) {
    Settings s(file());
    // An unknown key is refused by the return value and never reaches the store, so progress data
    // such as a level cannot end up among the settings.
    EXPECT_FALSE(s.set("level", 3));
    EXPECT_FALSE(s.store().hasKey("level"));
    EXPECT_TRUE(s.set(Settings::kVsync, 0));
    EXPECT_FALSE(s.vsync());
}

// The world writes a frame's changes at the end of that frame, as it does the progress.
TEST(WorldSettings, AFramesChangesAreWrittenAtItsEnd) {
    TempDir dir;
    engine::WorldOptions options;
    options.settingsPath = (dir / "settings.json").string();
    engine::World world(app::gameRegistry(), options);
    world.settings().setEffectsVolume(20);
    // The setter alone writes nothing. The file appears only through the frame that follows.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(readText(dir / "settings.json"), "{\n  \"effectsVolume\": 20\n}\n");
}

}  // namespace

namespace {

TEST(WorldSettings, AMinimapTurnsWithItsTargetUnlessThePlayerChoseNorthUp) {
    testing_support::TestWorld w;
    // A minimap turns only if both its own field and the player's setting allow it. The field is
    // left out for the first one, which shows that it defaults to turning.
    ASSERT_TRUE(w.loadScene(R"({"objects": [
        {"name": "Turning", "components": [{"type": "Minimap"}]},
        {"name": "Fixed", "components": [{"type": "Minimap", "rotateWithTarget": false}]}]})"));
    const auto& turning = *w.object("/Turning").getComponent<minimap::Minimap>();
    const auto& fixed = *w.object("/Fixed").getComponent<minimap::Minimap>();
    EXPECT_TRUE(turning.headingUp());
    EXPECT_FALSE(fixed.headingUp());
    // No frame is run before the checks, so the minimap must look at the setting when asked and
    // not keep a copy from its start.
    w->settings().setMinimap(MinimapOrientation::NorthUp);
    EXPECT_FALSE(turning.headingUp());
    EXPECT_FALSE(fixed.headingUp());
}

}  // namespace
