#pragma once
// The game program's command line: the options a run takes, read with CLI11 in one place so that every
// usage error ends the same way (one line, exit 2) and CLI11's own exit codes never reach the shell.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/settings.h"

namespace app {

struct CommandLine {
    bool headless = false;
    bool window = false;
    bool verbose = false;
    bool dev = false;
    /// Print the scenario language's reference and stop.
    bool scenarioHelp = false;
    bool fullscreen = false;
    std::string scenario;
    std::string prefs;
    std::string settings;
    std::string scene;
    /// Empty: the game's own content folder.
    std::string content;
    std::string appId;
    std::string platform;
    std::string logFile;
    std::string screenshot;
    std::string promoFeed;
    std::string crossPromotion;
    /// Negative: not given.
    int frames = -1;
    /// WIDTH HEIGHT, or empty.
    std::vector<int> size;
    /// Negative: not given.
    int samples = -1;
    /// "low", "high" or empty.
    std::string quality;
};

/// What the command line asks for: the options to run with, or a text to print and the exit code to end
/// with at once (--help and --version: 0, the text for standard output; a usage error such as an
/// unknown option, a bad value or a missing file: 2, one line for standard error).
struct ParsedCommandLine {
    CommandLine options;
    std::optional<int> exitCode;
    std::string message;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

/// What the command line sets of the player's settings for this run only: --fullscreen, --size, --quality.
engine::SettingsOverrides settingsOverrides(const CommandLine& options);

/// The exit code of a usage error, the same as a scenario script that cannot be read.
inline constexpr int kUsageError = 2;

}  // namespace app
