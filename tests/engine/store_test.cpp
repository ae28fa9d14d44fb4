#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/engine.h"
#include "support/test_world.h"

using engine::KeyValueStore;
using testing_support::TempDir;
using namespace std::string_literals;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Store : public ::testing::Test {
  protected:
    Store() : scope(capture) {}
    std::string file() const { return (dir / "prefs.json").string(); }
    TempDir dir;
    engine::CaptureLogSink capture;
    engine::ScopedLogSink scope;
};

TEST_F(Store, KeepsIntegersAcrossReopeningInFirstWriteOrder) {
    {
        KeyValueStore s(file());
        EXPECT_EQ(s.getInt("level", 1), 1);
        s.setInt("level", 3);
        s.setInt("levelUnlock", 4);
        s.setInt("level", 2);
        EXPECT_TRUE(s.flush());
    }
    KeyValueStore again(file());
    EXPECT_EQ(again.getInt("level", 1), 2);
    EXPECT_EQ(again.getInt("levelUnlock", 1), 4);
    ASSERT_EQ(again.entries().size(), 2u);
    EXPECT_EQ(again.entries()[0].first, "level");
    again.deleteAll();
    EXPECT_FALSE(again.hasKey("level"));
    again.flush();
    EXPECT_TRUE(KeyValueStore(file()).entries().empty());
}

TEST_F(Store, CreatesItsFolder) {
    KeyValueStore s((dir / "a" / "b" / "prefs.json").string());
    s.setInt("x", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(KeyValueStore((dir / "a" / "b" / "prefs.json").string()).getInt("x"), 1);
}

struct Crash : std::runtime_error {
    Crash() : std::runtime_error("crash") {}
};

TEST_F(Store, DyingBetweenWriteAndRenameLeavesTheOldFileWhole) {
    KeyValueStore s(file());
    s.setInt("level", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = readFile(file());

    s.setInt("level", 5);
    s.faultHook = [](std::string_view step) {
        if (step == "temp-written") throw Crash();
    };
    EXPECT_THROW(s.flush(), Crash);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(KeyValueStore(file()).getInt("level"), 1) << "the next launch reads the old, whole file";
}

TEST_F(Store, DyingAfterTheRenameKeepsTheNewFile) {
    KeyValueStore s(file());
    s.setInt("level", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("level", 6);
    s.faultHook = [](std::string_view step) {
        if (step == "renamed") throw Crash();
    };
    EXPECT_THROW(s.flush(), Crash);
    EXPECT_EQ(KeyValueStore(file()).getInt("level"), 6);
}

// A flush writes only when the files would change: a start that reads the store and sets the same
// values again costs no fsync, and whatever differs from the two files on disk is written.
TEST_F(Store, AFlushWritesOnlyWhatTheFilesDoNotHoldYet) {
    {
        KeyValueStore s(file());
        s.setInt("level", 2);
        s.setInt("score", 9);
        ASSERT_TRUE(s.flush());
    }
    const std::string onDisk = readFile(file());
    const std::string copy = file() + ".bak";
    const struct {
        const char* what;
        std::function<void()> beforeOpening;
        std::function<void(KeyValueStore&)> change;
        bool writes;
    } cases[] = {
        {"nothing", [] {}, [](KeyValueStore&) {}, false},
        {"the same values again", [] {},
         [](KeyValueStore& s) {
             s.setInt("level", 2);
             s.setInt("score", 9);
         },
         false},
        {"a changed value", [] {}, [](KeyValueStore& s) { s.setInt("score", 10); }, true},
        {"a new key", [] {}, [](KeyValueStore& s) { s.setInt("coins", 0); }, true},
        {"a deleted key", [] {}, [](KeyValueStore& s) { s.deleteKey("score"); }, true},
        {"a key that is not there deleted", [] {}, [](KeyValueStore& s) { s.deleteKey("coins"); }, false},
        {"everything deleted", [] {}, [](KeyValueStore& s) { s.deleteAll(); }, true},
        {"the last good copy missing", [&] { std::filesystem::remove(copy); }, [](KeyValueStore&) {}, true},
        {"the last good copy older", [&] { std::ofstream(copy) << R"({"level": 1})"; }, [](KeyValueStore&) {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file()) << onDisk;
        std::ofstream(copy) << onDisk;
        c.beforeOpening();
        KeyValueStore s(file());
        c.change(s);
        int renames = 0;
        s.faultHook = [&](std::string_view step) { renames += step == "renamed"; };
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(renames, c.writes ? 2 : 0);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(renames, c.writes ? 2 : 0) << "a second flush has nothing left to write";
        EXPECT_EQ(readFile(copy), readFile(file()));
    }
}

struct Corruption {
    const char* name;
    std::string content;
};

std::string deepArray(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Every progress file that is not the store's format is set aside, whatever is wrong with it.
class CorruptStore : public Store, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptStore, IsSetAsideAndTheLastGoodCopyComesBack) {
    {
        KeyValueStore s(file());
        s.setInt("levelUnlock", 7);
        ASSERT_TRUE(s.flush());
    }
    std::ofstream(file(), std::ios::trunc | std::ios::binary) << GetParam().content;

    KeyValueStore s(file());
    EXPECT_EQ(s.getInt("levelUnlock", 1), 7);
    EXPECT_TRUE(std::filesystem::exists(file() + ".corrupt-1"));
    EXPECT_EQ(readFile(file() + ".corrupt-1"), GetParam().content) << "the bad file is kept for a look";
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().front().level, engine::LogLevel::Warning);
    EXPECT_NE(capture.lines().front().text.find("is corrupt"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorruptStore,
    ::testing::Values(
        Corruption{"Truncated", "{\"levelUnlock\": 7, \"lev"}, Corruption{"Garbage", "\x01\x02not json"},
        Corruption{"NotAnObject", "[1, 2, 3]"}, Corruption{"NotAnInteger", "{\"levelUnlock\": \"seven\"}"},
        Corruption{"TooLarge", "{\"levelUnlock\": 99999999999}"}, Corruption{"Empty", ""},
        Corruption{"BeyondADouble", "{\"level\": 1e999}"}, Corruption{"BelowADouble", "{\"level\": -1e400}"},
        Corruption{"Beyond64Bits", "{\"level\": 18446744073709551615}"},
        Corruption{"Beyond32BitsUnsigned", "{\"level\": 4294967295}"},
        Corruption{"Fraction", "{\"level\": 2.5}"}, Corruption{"Nested", "{\"level\": {\"a\": 1}}"},
        Corruption{"DeepArrayThenAKey", "{\"a\": " + deepArray(100000) + ", \"b\": 1}"},
        Corruption{"DeepObjects", std::string(100000, '{')},
        Corruption{"NulThenGarbage", "{\"levelUnlock\": 7}\0garbage"s},
        Corruption{"TrailingGarbage", "{\"levelUnlock\": 7} x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading and saving take time linear in the keys: a large file is read in well under the test's
// time-out, where a quadratic load takes many minutes.
TEST_F(Store, ManyKeysLoadAndSaveInLinearTime) {
    constexpr int kKeys = 300000;
    {
        std::string text = "{";
        for (int i = 0; i < kKeys; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        text += "}";
        std::ofstream(file(), std::ios::binary) << text;
    }
    KeyValueStore s(file());
    ASSERT_EQ(s.entries().size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(s.getInt("k123456"), 123456);
    EXPECT_EQ(s.entries().back().first, "k299999");
    s.setInt("k7", -7);
    ASSERT_TRUE(s.flush());
    KeyValueStore again(file());
    EXPECT_EQ(again.getInt("k7"), -7);
    EXPECT_EQ(again.entries().size(), static_cast<std::size_t>(kKeys));
}

TEST_F(Store, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    std::ofstream(file()) << R"({"a": 1, "b": 2, "a": 3})";
    KeyValueStore s(file());
    ASSERT_EQ(s.entries().size(), 2u);
    EXPECT_EQ(s.entries()[0], (std::pair<std::string, int>{"a", 3}));
    EXPECT_EQ(s.getInt("b"), 2);
    s.deleteKey("a");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getInt("b"), 2);
    s.setInt("a", 4);
    EXPECT_EQ(s.entries().back(), (std::pair<std::string, int>{"a", 4}));
}

TEST_F(Store, CorruptWithoutAGoodCopyStartsEmptyAndSetsAsideUnderFreshNames) {
    std::ofstream(file()) << "{oops";
    std::ofstream(file() + ".corrupt-1") << "older";
    KeyValueStore s(file());
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(readFile(file() + ".corrupt-1"), "older");
    EXPECT_EQ(readFile(file() + ".corrupt-2"), "{oops");
    s.setInt("level", 2);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(KeyValueStore(file()).getInt("level"), 2);
}

TEST_F(Store, UnwritableFolderIsAnErrorNotACrash) {
    std::ofstream(dir / "file") << "x";
    KeyValueStore s((dir / "file" / "prefs.json").string());
    s.setInt("level", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("level"), 2);
    EXPECT_EQ(capture.lines().back().level, engine::LogLevel::Error);
}

}  // namespace
