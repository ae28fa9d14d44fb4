/*
 * Runs the built game as a child process and checks its exit code and what it prints. Every case
 * goes through runGame, which builds a shell command and folds stderr into stdout, so output
 * checks see both streams. The GameRun fixture adds a temporary folder per case for preferences,
 * settings and logs, which lets a case compare files across several runs. The cases tell exit 1, a
 * scenario whose expectation failed or a log that cannot be opened, from exit 2, a script or
 * command line that is refused.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// `code` is -1 when the pipe could not be opened or the command did not end by a normal exit.
struct Result {
    int code;
    std::string output;
};

// `environment` is put in front of the command as shell assignments and may end in a wrapper:
// "XDG_STATE_HOME=/tmp/x timeout 30" sets the variable for timeout, which starts the game with it.
// The shell splits `args` at spaces, so a path with a space would need quoting.
Result runGame(const std::string& args, const std::string& environment = {}) {
    const std::string command = environment + " " + std::string(M120_BINARY) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    // pclose waits for the command and returns a wait status, not an exit code, so it has to be
    // unpacked.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kFailures = M120_TEST_DIR "/scenarios/expected-failures/";

TEST(CommandLine, HelpListsTheOptions) {
    const Result r = runGame("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option :
         {"--headless", "--scenario", "--prefs", "--scene", "--frames", "--verbose", "--version"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, VersionIsPrinted) {
    const Result r = runGame("--version");
    EXPECT_EQ(r.code, 0);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(r.output.rfind("mission120 ", 0), 0u) << r.output;
}

TEST(CommandLine, FailedExpectationNamesFileAndLine) {
    const Result r = runGame("--headless --scenario " + kFailures + "wrong_position.play");
    // Exit 1 means the script was read and run but did not hold; a script that cannot be
    // understood gives 2 in the next case.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("wrong_position.play:3: expected position of /Car (9, 9, 9), got (0, 0.5, 0)"),
              std::string::npos)
        << r.output;
}

TEST(CommandLine, UnreadableScriptExitsTwoBeforeRunning) {
    const Result r = runGame("--headless --scenario " + kFailures + "unknown_command.play");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("unknown_command.play:4: unknown command 'jump'"), std::string::npos) << r.output;
}

// The script passes although it causes an error line, so the same run serves both halves: without
// --verbose a scenario keeps even errors off the output, and with it they appear while the exit
// code stays 0.
TEST(CommandLine, VerbosePrintsLogLines) {
    const std::string script = M120_TEST_DIR "/scenarios/engine_objects.play";
    const Result quiet = runGame("--headless --scenario " + script);
    EXPECT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("[error]"), std::string::npos) << quiet.output;
    const Result loud = runGame("--headless --verbose --scenario " + script);
    EXPECT_EQ(loud.code, 0);
    EXPECT_NE(loud.output.find("[error] scene: no scene named 'NoSuchScene' in the build"), std::string::npos)
        << loud.output;
}

// A run of the game that touches no file of the player's: progress, settings and the last run's log go
// to a folder of the test's own.
class GameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mission120-cli-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    // GoogleTest calls this after a failed assertion in the case as well, so the folder goes
    // either way.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Runs within one case share dir_, so a later run finds the preferences and log that an
    // earlier one left.
    Result run(const std::string& args) const {
        return runGame("--prefs " + dir_.string() + "/prefs.json " + args,
                       "XDG_STATE_HOME=" + dir_.string() + " XDG_CONFIG_HOME=" + dir_.string());
    }
    // A missing log reads as an empty string, so a caller's search for a line in it fails.
    std::string lastRunLog() const {
        std::ifstream in(dir_ / "mission120" / "last-run.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path dir_;
};

TEST_F(GameRun, VerbosePrintsEveryLineAndOtherwiseOnlyWarningsAndErrors) {
    // The unknown scene supplies an error line, which a plain run prints without --verbose, unlike
    // a scenario run.
    const Result quiet = run("--headless --scene NoSuchScene --frames 1");
    EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find("[error] scene: no scene named 'NoSuchScene' in the build"),
              std::string::npos)
        << quiet.output;
    const Result loud = run("--headless --scene MainMenu --frames 2 --verbose");
    EXPECT_EQ(loud.code, 0) << loud.output;
    EXPECT_NE(loud.output.find("[info] "), std::string::npos) << loud.output;
}

TEST_F(GameRun, TheLastRunsLogIsKeptWholeAndReplacedByTheNext) {
    // Fatal on purpose: without a good first run there is no log to compare the second one with.
    ASSERT_EQ(run("--headless --scene MainMenu --frames 2").code, 0);
    const std::string first = lastRunLog();
    // The run had no --verbose, yet the file must hold info lines: the log is fuller than the
    // printed output. This also shows that `first` is not empty, which matters below, since an
    // empty string is found in any text.
    EXPECT_NE(first.find("[info] "), std::string::npos) << first;
    run("--headless --scene NoSuchScene --frames 1");
    const std::string second = lastRunLog();
    EXPECT_NE(second.find("[error] scene: no scene named 'NoSuchScene' in the build"), std::string::npos)
        << second;
    EXPECT_EQ(second.find(first), std::string::npos) << "the first run's lines are still there:\n" << second;
}

// A FIFO given as the progress store, the log or the script is refused by its type (or, for the store,
// left alone while progress is kept for the run only), so nothing waits for a writer or reader at
// the start. `timeout` ends a run that would hang, which fails the case.
TEST_F(GameRun, FifosOnTheCommandLineDoNotHoldTheStart) {
    const std::string fifo = (dir_ / "fifo").string();
    // Mode 0600 lets the game open the FIFO, so permissions are not what stops it; a plain open
    // for reading would block until a writer came.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"--prefs " + fifo + " --headless --scene MainMenu --frames 2", 0,
         "[error] store: " + fifo +
             " is a FIFO, not a file; it is left as it is; changes are kept for this run only"},
        {"--log " + fifo + " --headless --scene MainMenu --frames 2", 1,
         "mission120: cannot open the log file " + fifo + ": is a FIFO, not a file"},
        {"--headless --scenario " + fifo, 2, fifo + ": cannot open the script (it is a FIFO, not a file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Calls runGame directly because run() would put its own --prefs before the case's. When
        // the time is up, timeout exits with 124, which matches none of the expected codes.
        const Result r =
            runGame(c.args, "XDG_STATE_HOME=" + dir_.string() + " XDG_DATA_HOME=" + dir_.string() +
                                " XDG_CONFIG_HOME=" + dir_.string() + " timeout 30");
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The run must not have replaced the FIFO with a regular file; the next case needs it too.
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
}

// Every usage error ends the run with one line naming what is wrong and exit 2, whatever code CLI11 gives
// it; nothing runs.
TEST(CommandLine, UsageErrorsPrintOneLineAndExitTwo) {
    // `named` is the fragment the message must contain: the offending option or value, or the
    // reason for the refusal.
    struct Case {
        const char* args;
        const char* named;
    };
    // The same option can fail in different ways: "--size 800" lacks its second number and is
    // reported by option name, while "--size 10 10" has both and is refused for the value.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"stray-word", "stray-word"},
        {"--frames", "--frames"},
        {"--frames many", "many"},
        {"--frames -5", "-5"},
        {"--size 800", "--size"},
        {"--size 10 10", "10"},
        {"--samples 99", "99"},
        {"--quality medium", "medium"},
        {"--platform amiga", "amiga"},
        {"--promo-feed ftp://feeds.example", "ftp://feeds.example"},
        {"--promo-feed https://", "no host"},
        {"--promo-feed feeds.example", "unsupported URL"},
        {"--scenario /no/such.play", "/no/such.play"},
        {"--content /no/such/folder", "/no/such/folder"},
    };
    // The checks do not stop the loop, so one wrong message does not hide the others, and the
    // trace tells which arguments failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = runGame(std::string("--headless ") + c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        // The prefix and the single newline together mean that the error is the whole output;
        // since stderr is folded in, a stray line on either stream would fail the count.
        EXPECT_EQ(r.output.rfind("mission120: ", 0), 0u) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
    }
}

TEST(CommandLine, MissingScenarioFileIsRefused) {
    const Result r = runGame("--headless --scenario /no/such.play");
    // Asks only for a failure; the table above pins the exact code and message for the same
    // arguments.
    EXPECT_NE(r.code, 0);
}

}  // namespace
