/*
 * Checks what Preferences holds in memory against what reaches the store's file, and when. The
 * PreferencesStore tests build a store and a Preferences by hand on a temporary file, then open a
 * second store on that file to see what was written. The PreferencesFlush tests go through a world
 * and the shared Instance, where setters merely request a flush and the end of a frame, a reader
 * of the file, a scene load or the closing of the world carries it out. The last test pins down
 * when the shared object takes its values from the store.
 */
#include <gtest/gtest.h>

#include "flow/preferences.h"
#include "support/test_world.h"

using engine::KeyValueStore;
using testing_support::TempDir;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

class PreferencesStore : public ::testing::Test {
  protected:
    // The scope refers to the capture, so the capture has to be declared before it: members are
    // built in declaration order and destroyed in reverse.
    PreferencesStore() : scope(capture) {}
    std::string file() const { return (dir / "prefs.json").string(); }
    /// What a later launch would read from the file.
    Entries onDisk() const { return KeyValueStore(file()).entries(); }
    TempDir dir;
    engine::CaptureLogSink capture;
    engine::ScopedLogSink scope;
};

TEST_F(PreferencesStore, FirstLaunchReadsDefaultsAndStoresNothing) {
    KeyValueStore store(file());
    Preferences prefs(store);
    prefs.Load();
    EXPECT_EQ(prefs.Level(), 1);
    EXPECT_EQ(prefs.LevelUnlock(), 1);
    EXPECT_EQ(prefs.Score(), 0);
    EXPECT_EQ(prefs.RateUs(), 1);
    EXPECT_EQ(prefs.Control(), 1);
    EXPECT_EQ(prefs.SwordSelected(), 1);
    EXPECT_EQ(prefs.Sword1Unlock(), 0);
    EXPECT_EQ(prefs.Sword2Unlock(), 0);
    // Load fills in the defaults in memory only; a key appears in the store once something is
    // saved.
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(PreferencesStore, OnePropertyWriteFlushesAllEightKeysInOrder) {
    KeyValueStore store(file());
    Preferences prefs(store);
    prefs.Load();
    // The default of 1 becomes 2. The other seven keys were not touched, yet they are written too,
    // and the comparison of whole vectors also fixes their order.
    prefs.RateUs(prefs.RateUs() + 1);  // the main menu's start
    EXPECT_EQ(onDisk(), (Entries{{"level", 1},
                                 {"levelUnlock", 1},
                                 {"score", 0},
                                 {"rateUs", 2},
                                 {"control", 1},
                                 {"swordSelected", 1},
                                 {"sword1Unlock", 0},
                                 {"sword2Unlock", 0}}));
}

TEST_F(PreferencesStore, EveryPropertyWritesThroughToTheFile) {
    struct Case {
        const char* key;
        // Getter and setter share one name; this pointer type picks the overload that takes an
        // int.
        void (Preferences::*write)(int);
    };
    const Case cases[] = {{"level", &Preferences::Level},
                          {"levelUnlock", &Preferences::LevelUnlock},
                          {"score", &Preferences::Score},
                          {"rateUs", &Preferences::RateUs},
                          {"control", &Preferences::Control},
                          {"swordSelected", &Preferences::SwordSelected},
                          {"sword1Unlock", &Preferences::Sword1Unlock},
                          {"sword2Unlock", &Preferences::Sword2Unlock}};
    KeyValueStore store(file());
    Preferences prefs(store);
    prefs.Load();
    // Raised before each write, so the eight keys get 41 to 48. With all values different, a
    // setter that wrote to a neighbour's key would show.
    int value = 40;
    for (const Case& c : cases) {
        (prefs.*c.write)(++value);
        bool found = false;
        for (const auto& [k, v] : onDisk())
            if (k == c.key) found = (v == value);
        EXPECT_TRUE(found) << c.key << " was not flushed as " << value;
    }
    // Loaded from the file by a second pair of objects, so values kept merely in the first pair's
    // memory would not pass.
    KeyValueStore reopened(file());
    Preferences later(reopened);
    later.Load();
    EXPECT_EQ(later.Level(), 41);
    EXPECT_EQ(later.Sword2Unlock(), 48);
}

TEST_F(PreferencesStore, ValuesAreNotRangeLimited) {
    KeyValueStore store(file());
    Preferences prefs(store);
    prefs.Load();
    prefs.Level(-3);
    prefs.LevelUnlock(1000);
    KeyValueStore reopened(file());
    EXPECT_EQ(reopened.getInt("level"), -3);
    EXPECT_EQ(reopened.getInt("levelUnlock"), 1000);
}

TEST_F(PreferencesStore, ResetDeletesEveryKeyOfTheStoreAndReloadsDefaults) {
    KeyValueStore store(file());
    // Two keys that Preferences has no property for: Reset clears the whole store, not just its
    // own eight keys.
    store.setInt("PolicyAgreed", 1);
    store.setInt("someModule.setting", 7);
    Preferences prefs(store);
    prefs.Load();
    prefs.Level(5);
    prefs.Reset();
    EXPECT_TRUE(onDisk().empty());
    EXPECT_EQ(prefs.Level(), 1);
    EXPECT_EQ(prefs.LevelUnlock(), 1);
}

TEST_F(PreferencesStore, PolicyAgreedWrittenWithoutFlushGoesOutWithTheNextSave) {
    KeyValueStore store(file());
    Preferences prefs(store);
    prefs.Load();
    // Setting a key changes the store in memory and requests no flush, so a second store opened on
    // the file does not find it. Save then writes out everything the store holds, this key
    // included.
    store.setInt("PolicyAgreed", 1);
    EXPECT_FALSE(KeyValueStore(file()).hasKey("PolicyAgreed"));
    prefs.Save();
    EXPECT_EQ(KeyValueStore(file()).getInt("PolicyAgreed"), 1);
}

// Counts the store's flushes: each one ends with an fsync of the folder.
struct FlushCounter {
    explicit FlushCounter(engine::KeyValueStore& store) {
        // The hook keeps a pointer to this counter, so the counter must stay where it is and
        // outlive every flush the hook can see.
        store.faultHook = [this](std::string_view step) { synced += step == "folder-synced"; };
    }
    int flushes() const { return synced; }
    int synced = 0;
};

TEST(PreferencesFlush, TheWritesOfOneFrameGoOutInOneFlushAtItsEnd) {
    testing_support::TestWorld world;
    FlushCounter counter(world->store());
    const auto file = (world.temp() / "prefs.json").string();
    Preferences& prefs = Preferences::Instance();
    world.frames(1);
    prefs.Level(3);
    prefs.LevelUnlock(3);
    prefs.Score(250);
    // Three setters, and the frame run before them, have written nothing so far; the next frame's
    // end writes all three values at once.
    EXPECT_EQ(counter.flushes(), 0);
    world.frames(1);
    EXPECT_EQ(counter.flushes(), 1);
    world.frames(2);
    EXPECT_EQ(counter.flushes(), 1) << "frames without writes write nothing";
    KeyValueStore onDisk(file);
    EXPECT_EQ(onDisk.getInt("level"), 3);
    EXPECT_EQ(onDisk.getInt("score"), 250);
}

TEST(PreferencesFlush, AReaderOfTheFileSeesTheWritesOfTheFrameSoFar) {
    testing_support::TestWorld world;
    Preferences::Instance().Level(5);
    EXPECT_TRUE(world->store().flushRequested());
    // Opening a second store on the same path brings the pending write out first: the request is
    // there before this line and gone after it.
    EXPECT_EQ(KeyValueStore((world.temp() / "prefs.json").string()).getInt("level"), 5);
    EXPECT_FALSE(world->store().flushRequested());
}

TEST(PreferencesFlush, ASceneLoadAndClosingTheWorldFlush) {
    TempDir dir;
    const std::string file = (dir / "prefs.json").string();
    {
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        options.storePath = file;
        auto world = app::createHeadlessWorld(app::gameRegistry(), std::move(options));
        FlushCounter counter(world->store());
        Preferences::Instance().Level(2);
        ASSERT_TRUE(world->loadSceneNow("MainMenu"));
        // At least one, since the test does not fix how many flushes loading the menu takes.
        EXPECT_GE(counter.flushes(), 1);
        EXPECT_FALSE(world->store().flushRequested());
        // No frame runs after this write, so closing the world is what has to save it.
        Preferences::Instance().Score(77);
        // The counter is declared after the world and so destroyed before it; without this line
        // the closing flush would call into a dead object.
        world->store().faultHook = nullptr;
    }
    KeyValueStore later(file);
    EXPECT_EQ(later.getInt("level"), 2);
    EXPECT_EQ(later.getInt("score"), 77) << "written when the world closed";
}

TEST(PreferencesInstance, IsBuiltOnceFromTheWorldsStore) {
    testing_support::TestWorld world;
    // Has to come before the first call of Instance, which is when the values are loaded.
    world->store().setInt("level", 4);
    Preferences& first = Preferences::Instance();
    EXPECT_EQ(first.Level(), 4);
    world->store().setInt("level", 6);  // already loaded: the shared object keeps its value
    EXPECT_EQ(&Preferences::Instance(), &first);
    EXPECT_EQ(Preferences::Instance().Level(), 4);
}

}  // namespace
