#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/engine.h"
#include "platform/engine/durable_file.h"
#include "support/test_world.h"

using engine::KeyValueStore;
using testing_support::TempDir;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing two results does not prove
// that either file exists.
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
    // Declared after capture, so it is built on a live sink and destroyed before that sink goes
    // away.
    engine::ScopedLogSink scope;
};

TEST_F(Store, KeepsIntegersAcrossReopeningInFirstWriteOrder) {
    {
        KeyValueStore s(file());
        EXPECT_EQ(s.getInt("level", 1), 1);
        s.setInt("level", 3);
        s.setInt("levelUnlock", 4);
        // Setting an existing key replaces its value in place, so "level" keeps entry 0 ahead of
        // "levelUnlock".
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
    // Neither "a" nor "b" exists yet, so the store has to create both levels by the time flush has
    // written the file.
    KeyValueStore s((dir / "a" / "b" / "prefs.json").string());
    s.setInt("x", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(KeyValueStore((dir / "a" / "b" / "prefs.json").string()).getInt("x"), 1);
}

// A type of its own lets EXPECT_THROW tell the simulated death from a runtime_error with another
// cause, which would fail the test.
struct Crash : std::runtime_error {
    Crash() : std::runtime_error("crash") {}
};

TEST_F(Store, DyingBetweenWriteAndRenameLeavesTheOldFileWhole) {
    KeyValueStore s(file());
    s.setInt("level", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = readFile(file());

    s.setInt("level", 5);
    // The throw leaves flush when the new content is in the temporary file but has not yet
    // replaced prefs.json.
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
    // A writing flush renames twice, first the file and then its .bak copy. The throw comes at the
    // first, so the copy still holds 1 and the 6 read below can only come from prefs.json itself.
    s.faultHook = [](std::string_view step) {
        if (step == "renamed") throw Crash();
    };
    EXPECT_THROW(s.flush(), Crash);
    EXPECT_EQ(KeyValueStore(file()).getInt("level"), 6);
}

// A flush writes only when the file would change: a start that reads the store and sets the same
// values again costs no fsync, and whatever differs from the file on disk is written. The file it
// replaces becomes the last good copy; a file without a copy beside it is written to make one.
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
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file()) << onDisk;
        std::ofstream(copy) << onDisk;
        c.beforeOpening();
        const std::string copyBefore = readFile(copy);
        KeyValueStore s(file());
        c.change(s);
        int renames = 0;
        s.faultHook = [&](std::string_view step) { renames += step == "renamed"; };
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(renames, c.writes ? 1 : 0);
        // The browser face copies the store to lasting storage after each flush that wrote.
        EXPECT_EQ(s.flushesWritten(), c.writes ? 1 : 0);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(renames, c.writes ? 1 : 0) << "a second flush has nothing left to write";
        EXPECT_EQ(s.flushesWritten(), c.writes ? 1 : 0);
        EXPECT_EQ(readFile(copy), c.writes ? onDisk : copyBefore);
    }
}

// A write is two fsyncs, the new file's and the folder's: the file it replaces is exchanged with it and
// kept as the last good copy without being written again. Only the first write copies itself.
TEST_F(Store, AWriteSyncsTwiceAndKeepsTheFileItReplaces) {
    KeyValueStore s(file());
    std::vector<std::string> steps;
    s.faultHook = [&](std::string_view step) { steps.emplace_back(step); };
    s.setInt("rateUs", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(steps, (std::vector<std::string>{"temp-written", "renamed", "backup-copied", "folder-synced"}));
    steps.clear();
    s.setInt("rateUs", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(steps, (std::vector<std::string>{"temp-written", "renamed", "backup-kept", "folder-synced"}));
    EXPECT_EQ(KeyValueStore(file()).getInt("rateUs"), 3);
    EXPECT_EQ(KeyValueStore(file() + ".bak").getInt("rateUs"), 2);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The content is a std::string because one row has a NUL byte in the middle, where a C string
// would end.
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
        // This flush writes 7 to both prefs.json and its .bak copy. Only prefs.json is overwritten
        // afterwards, so the copy is left as the source for recovery.
        KeyValueStore s(file());
        s.setInt("levelUnlock", 7);
        ASSERT_TRUE(s.flush());
    }
    std::ofstream(file(), std::ios::trunc | std::ios::binary) << GetParam().content;

    KeyValueStore s(file());
    EXPECT_EQ(s.getInt("levelUnlock", 1), 7);
    // The value alone would not prove a recovery: in rows such as TrailingGarbage the readable
    // start of the bad file also says 7. The file set aside shows that the content was rejected.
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

// What a folder holds: each entry's kind and, for a file, its text; a link by its target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto status = entry.symlink_status();
        std::string what = "other";
        if (fs::is_symlink(status))
            what = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            what = "folder";
        else if (fs::is_fifo(status))
            what = "FIFO";
        else if (fs::is_socket(status))
            what = "socket";
        else if (fs::is_regular_file(status))
            what = "file " + readFile(entry.path());
        seen[entry.path().filename().string()] = what;
    }
    return seen;
}

// Should a FIFO's open wait for a writer, this opens one for it after a while, so the test fails
// instead of hanging.
class FifoUnblocker {
  public:
    explicit FifoUnblocker(fs::path dir) : dir_(std::move(dir)), thread_([this] { run(); }) {}
    ~FifoUnblocker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (fs::is_fifo(entry.symlink_status()))
                if (const int fd = ::open(entry.path().c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    }
    fs::path dir_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

struct HostilePath {
    const char* name;
    /// Puts the hostile thing at the store's path; returns what undoes it at the end.
    std::function<std::function<void()>(const fs::path& file)> make;
    /// Part of the one line that says why nothing is saved.
    const char* says;
    engine::LogLevel level;
    /// Opened by a player who is not root (the file is root's).
    bool byAPlayer = false;
};

// Opens the store over the hostile path, plays with it and lets it go: empty when it kept its values
// for the run only, wrote and moved nothing, and said why in one line; else what went wrong.
std::string storeLeavesItAlone(const fs::path& dir, const HostilePath& c) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink scope(capture);
    const auto before = snapshot(dir);
    {
        FifoUnblocker guard(dir);
        KeyValueStore s((dir / "prefs.json").string());
        if (!s.readOnly()) return "the store would write";
        s.setInt("level", 3);
        if (s.getInt("level") != 3) return "the store does not keep its values for the run";
        if (s.flush()) return "a flush that wrote nothing said it succeeded";
    }
    if (snapshot(dir) != before) return "the folder changed";
    for (const auto& line : capture.lines())
        if (line.text.find(c.says) != std::string::npos && line.level == c.level) return {};
    return "no line says '" + std::string(c.says) + "'" +
           (capture.lines().empty() ? std::string() : "; first: " + capture.lines().front().text);
}

// The player cannot read a file a `sudo` run left behind; root reads everything, so as root the store
// is opened by a child that has become another user.
std::string asAPlayer(const fs::path& dir, const HostilePath& c) {
    if (!c.byAPlayer || ::geteuid() != 0) return storeLeavesItAlone(dir, c);
    int out[2];
    if (::pipe(out) != 0) return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string result = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? storeLeavesItAlone(dir, c)
                                                                          : std::string("cannot drop root");
        if (result.empty()) result = "ok";
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return result == "ok" ? std::string() : result;
}

const char* const kGoodStore = "{\"level\": 4, \"levelUnlock\": 6}";

std::function<void()> nothingToUndo() {
    return [] {};
}

// A store file that only root may read, with its last good copy, in the player's own folder.
std::function<void()> readableByRootOnly(const fs::path& file) {
    std::ofstream(file) << kGoodStore;
    std::ofstream(file.string() + ".bak") << kGoodStore;
    ::chmod(file.c_str(), ::geteuid() == 0 ? 0600 : 0000);
    ::chmod(file.parent_path().c_str(), 0777);
    return nothingToUndo();
}

// Another running copy of the game holds the store until the test ends.
std::function<void()> heldByAnotherCopy(const fs::path& file) {
    std::ofstream(file) << kGoodStore;
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        {
            engine::KeyValueStore held(file.string());
            char c = held.readOnly() ? 'n' : 'y';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(hold[0], &c, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y') << "the first copy holds the store";
    return [child, release = hold[1]] {
        ::close(release);
        ::waitpid(child, nullptr, 0);
    };
}

class HostileStorePaths : public Store, public ::testing::WithParamInterface<HostilePath> {};

TEST_P(HostileStorePaths, AreLeftAloneAndTheRunKeepsItsProgressInMemory) {
    const std::function<void()> undo = GetParam().make(file());
    EXPECT_EQ(asAPlayer(dir.path(), GetParam()), "");
    undo();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileStorePaths,
    ::testing::Values(
        HostilePath{"ADevice",
                    [](const fs::path& file) {
                        fs::create_symlink("/dev/null", file);
                        return nothingToUndo();
                    },
                    "is a character device, not a file", engine::LogLevel::Error},
        HostilePath{"AFifo",
                    [](const fs::path& file) {
                        ::mkfifo(file.c_str(), 0600);
                        return nothingToUndo();
                    },
                    "is a FIFO, not a file", engine::LogLevel::Error},
        HostilePath{"ASocket",
                    [](const fs::path& file) {
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
                        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                        return std::function<void()>([fd] { ::close(fd); });
                    },
                    "is a socket, not a file", engine::LogLevel::Error},
        HostilePath{"AFolder",
                    [](const fs::path& file) {
                        fs::create_directory(file);
                        std::ofstream(file / "notes.txt") << "mine";
                        return nothingToUndo();
                    },
                    "is a folder, not a file", engine::LogLevel::Error},
        HostilePath{"UnreadableByThePlayer", readableByRootOnly, "cannot read", engine::LogLevel::Error,
                    true},
        HostilePath{"HeldByAnotherCopy", heldByAnotherCopy, "is in use by another running copy of the game",
                    engine::LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock on a store's file goes with the last store on it, and a store refused the lock takes none:
// a process that opens store after store (the scenario runner, a soak) holds only the live ones.
TEST_F(Store, ALockIsLetGoWithTheLastStoreOnItsFile) {
    const std::size_t before = engine::DurableFile::locksHeld();
    for (int i = 0; i < 50; ++i) {
        KeyValueStore s((dir / ("store-" + std::to_string(i) + ".json")).string());
        s.setInt("level", i);
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(engine::DurableFile::locksHeld(), before);
    {
        KeyValueStore first(file()), second(file());
        first.setInt("level", 1);
        second.setInt("level", 2);
        ASSERT_TRUE(first.flush());
        ASSERT_TRUE(second.flush());
        EXPECT_EQ(engine::DurableFile::locksHeld(), before + 1);
    }
    EXPECT_EQ(engine::DurableFile::locksHeld(), before);
    const fs::path held = dir / "held.json";
    const std::function<void()> release = heldByAnotherCopy(held);
    {
        KeyValueStore refused(held.string());
        refused.setInt("level", 3);
        EXPECT_FALSE(refused.flush());
    }
    EXPECT_EQ(engine::DurableFile::locksHeld(), before);
    release();
}

// A store reached through a link is written through it: the link stays, its target gets the values,
// and the temporary file and the last good copy sit in the target's folder.
TEST_F(Store, ALinkIsWrittenThroughToItsTarget) {
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "progress.json") << R"({"level": 1})";
    for (const char* target : {"real/progress.json", "real/new.json"}) {
        SCOPED_TRACE(target);
        const fs::path link = dir / ("link-to-" + fs::path(target).filename().string());
        fs::create_symlink(target, link);
        {
            KeyValueStore s(link.string());
            EXPECT_FALSE(s.readOnly());
            s.setInt("level", 5);
            ASSERT_TRUE(s.flush());
            s.setInt("level", 6);
            ASSERT_TRUE(s.flush());
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        EXPECT_EQ(KeyValueStore((dir / target).string()).getInt("level"), 6);
        EXPECT_EQ(KeyValueStore((dir / target).string() + ".bak").getInt("level"), 5);
        EXPECT_EQ(KeyValueStore(link.string()).getInt("level"), 6);
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.is_directory() || entry.is_symlink()) << entry.path() << " written beside the link";
}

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
    // Removing "a" moves "b" from entry 1 to entry 0, and the lookup by name must follow it there.
    s.deleteKey("a");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getInt("b"), 2);
    // A deleted key loses its old place, so setting it again appends it at the end.
    s.setInt("a", 4);
    EXPECT_EQ(s.entries().back(), (std::pair<std::string, int>{"a", 4}));
}

TEST_F(Store, CorruptWithoutAGoodCopyStartsEmptyAndSetsAsideUnderFreshNames) {
    // No .bak file exists here, so there is nothing to restore. The name .corrupt-1 is already
    // taken, and the bad file must go to the next free number without overwriting the older one.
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
    // A regular file stands where the store needs a folder, so the folder cannot be created.
    // Opening must still succeed, flush reports the failure by returning false and logging an
    // error, and the value stays readable in memory.
    std::ofstream(dir / "file") << "x";
    KeyValueStore s((dir / "file" / "prefs.json").string());
    s.setInt("level", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("level"), 2);
    EXPECT_EQ(capture.lines().back().level, engine::LogLevel::Error);
}

}  // namespace
