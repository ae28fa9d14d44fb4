#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/test_world.h"

using engine::KeyValueStore;

namespace {

// The child saves n = 1, 2, 3, ... as fast as it can and tells the parent over a pipe before (n) and
// after (-n) each flush, so the parent knows which values a file may hold when the kill lands.
[[noreturn]] void saveUntilKilled(const std::string& file, int out) {
    KeyValueStore store(file);
    for (int n = store.getInt("n") + 1;; ++n) {
        store.setInt("n", n);
        for (int k = 0; k < 32; ++k) store.setInt("copy" + std::to_string(k), n);
        if (::write(out, &n, sizeof n) != sizeof n) ::_exit(3);
        store.flush();
        const int done = -n;
        if (::write(out, &done, sizeof done) != sizeof done) ::_exit(3);
    }
}

struct Round {
    int before = 0;        // the value on disk when the child started
    int lastStarted = 0;   // the last flush begun (0: none)
    int lastFinished = 0;  // the last flush completed (0: none)
    bool acceptable(int v) const {
        return v == (lastFinished ? lastFinished : before) || (lastStarted && v == lastStarted);
    }
};

Round killAfter(const std::string& file, int before, std::chrono::microseconds delay) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        saveUntilKilled(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ::usleep(static_cast<useconds_t>(delay.count()));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    Round r;
    r.before = before;
    int n = 0;
    while (::read(pipeFds[0], &n, sizeof n) == sizeof n)
        (n > 0 ? r.lastStarted : r.lastFinished) = n > 0 ? n : -n;
    ::close(pipeFds[0]);
    return r;
}

// M120_STORE_KILLS sets the number of kills (the suite runs 300; see README for a long run).
int rounds() {
    const char* env = std::getenv("M120_STORE_KILLS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 300;
}

TEST(StoreKill, EveryFileLeftIsWholeAndHoldsTheOldOrTheNewValue) {
    testing_support::TempDir dir;
    const std::string file = (dir / "prefs.json").string();
    {
        KeyValueStore first(file);
        first.setInt("n", 0);
        ASSERT_TRUE(first.flush());
    }
    std::mt19937 random(120);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    int before = 0, backupBefore = 0, midFlush = 0;
    const int total = rounds();
    for (int i = 0; i < total; ++i) {
        const Round r = killAfter(file, before, std::chrono::microseconds(delayMicros(random)));
        if (r.lastStarted != r.lastFinished) ++midFlush;

        engine::CaptureLogSink capture;
        engine::ScopedLogSink scope(capture);
        KeyValueStore main(file);
        KeyValueStore backup(file + ".bak");
        ASSERT_TRUE(capture.lines().empty()) << "kill " << i << ": " << capture.lines().front().text;
        ASSERT_FALSE(std::filesystem::exists(file + ".corrupt-1")) << "kill " << i;
        const int v = main.getInt("n", -1);
        ASSERT_TRUE(r.acceptable(v)) << "kill " << i << ": file holds " << v << ", flushes begun up to "
                                     << r.lastStarted << ", finished up to " << r.lastFinished;
        // The last good copy is a file the store replaced: whole, and no newer than the file.
        const int b = backup.getInt("n", -1);
        ASSERT_TRUE(b >= backupBefore && b <= v) << "kill " << i << ": the last good copy holds " << b;
        backupBefore = b;
        for (const auto& [key, value] : main.entries()) ASSERT_EQ(value, v) << "kill " << i << ": " << key;
        for (const auto& [key, value] : backup.entries())
            ASSERT_EQ(value, b) << "kill " << i << ": the last good copy's " << key;
        before = v;
    }
    RecordProperty("kills", total);
    RecordProperty("killsDuringAFlush", midFlush);
}

}  // namespace
