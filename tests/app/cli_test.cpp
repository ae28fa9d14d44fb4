#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
    int code;
    std::string output;
};

Result runGame(const std::string& args) {
    const std::string command = std::string(M120_BINARY) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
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
    EXPECT_EQ(r.output.rfind("mission120 ", 0), 0u) << r.output;
}

TEST(CommandLine, FailedExpectationNamesFileAndLine) {
    const Result r = runGame("--headless --scenario " + kFailures + "wrong_position.play");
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

TEST(CommandLine, MissingScenarioFileIsRefused) {
    const Result r = runGame("--headless --scenario /no/such.play");
    EXPECT_NE(r.code, 0);
}

}  // namespace
