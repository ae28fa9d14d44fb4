/*
 * Turns argv into either the options to run with or a text and an exit code to stop with. The
 * options are bound to the fields of one CommandLine, CLI11 parses into them and runs the
 * validators, and whatever it throws is folded into exit code 0 or kUsageError. Values that reach
 * the caller without an exit code have therefore passed their range and membership checks. A
 * later, separate step picks out the few options that override the player's settings for the run.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <limits>
#include <sstream>

#include "monetisation/promo_feed.h"

namespace app {

namespace {

// A whole number from lo to hi, said in plain words when it is not one.
CLI::Validator wholeNumber(long long lo, long long hi) {
    // Built once and captured by value, because the validator is stored in the CLI::App and runs
    // long after this function has returned.
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& value) -> std::string {
            long long n = 0;
            // Counts the characters stoll consumed, so trailing text can be told from a clean
            // number: "800px" gives n = 800 but used = 3 of 5, and is refused.
            std::size_t used = 0;
            try {
                n = std::stoll(value, &used);
            } catch (const std::exception&) {
                // stoll throws when there are no digits or the number does not fit a long long;
                // zero sends both cases to the same message as a number out of range.
                used = 0;
            }
            if (used == 0 || used != value.size() || n < lo || n > hi)
                return "expected a whole number from " + range + ", got '" + value + "'";
            // An empty string is how a CLI11 validator says the value passes.
            return {};
        },
        "");
}

// Binds by reference, so `o` must stay alive and in place until the parse is over. An option that
// is not given leaves its field at the default from CommandLine, which is how -1 or an empty
// string comes to mean "not given".
void addOptions(CLI::App& cli, CommandLine& o) {
    cli.add_flag("--headless", o.headless, "Run without a window (the default when there is no display)");
    cli.add_flag("--window", o.window, "Run in a window even when no display is detected");
    cli.add_option("--scenario", o.scenario, "Play a .play scenario script headless and check it")
        ->check(CLI::ExistingFile);
    cli.add_flag("--scenario-help", o.scenarioHelp, "Print the reference of the scenario language and stop");
    cli.add_option("--prefs", o.prefs, "Keep progress in this file instead of the default store");
    cli.add_option("--settings", o.settings,
                   "Keep the settings in this file instead of $XDG_CONFIG_HOME/mission120/settings.json");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first of the build order");
    // Zero is a valid count here and negatives are refused, so a negative `frames` after a good
    // parse can only be the default.
    cli.add_option("--frames", o.frames,
                   "Run this many frames, then stop (headless default 600; the window runs until closed)")
        ->check(wholeNumber(0, std::numeric_limits<int>::max()));
    cli.add_flag("--dev", o.dev, "Development run: the time-scale keys 7, 8, 9, 0 work");
    cli.add_flag("--verbose", o.verbose, "Print every log line to standard error (else warnings and errors)");
    cli.add_option("--content", o.content, "Folder of scenes, templates and assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--log", o.logFile, "Also append every log line to this file");
    cli.add_flag(
        "--fullscreen", o.fullscreen,
        "Window: start fullscreen, this run only (F11 or Alt+Enter toggles it, and the settings keep that)");
    // Takes exactly two values and checks them one by one, so after a good parse `size` is either
    // empty or a width and a height, both from 64 to 8192.
    cli.add_option("--size", o.size,
                   "Window: open it at WIDTH HEIGHT pixels, this run only (default: the settings', 1280 720)")
        ->expected(2)
        ->check(wholeNumber(64, 8192));
    cli.add_option("--samples", o.samples,
                   "Window: multisample the 3D view with this many samples a pixel, on a software renderer "
                   "too (default 4; none on a software renderer)")
        ->check(wholeNumber(0, 16));
    cli.add_option(
           "--quality", o.quality,
           "Window: graphics quality for this run, low (no shadows or multisampling, plain materials, the "
           "3D view at 40 % of the resolution: for software renderers) or high (default: the settings', else "
           "low on a software renderer)")
        ->check(CLI::IsMember({"low", "high"}));
    cli.add_option("--screenshot", o.screenshot,
                   "Window: save the last frame drawn to this PNG file on exit");
    cli.add_option("--promo-feed", o.promoFeed,
                   "Fetch the cross-promotion feeds from this base URL instead of the publisher's host")
        ->check(CLI::Validator(
            [](std::string& base) -> std::string {
                // An empty reason means the base is accepted, and returning it unchanged doubles
                // as the validator's pass; otherwise the reason is put in brackets after the
                // refused value.
                const std::string why = promo_feed::baseRefusal(base);
                return why.empty()
                           ? why
                           : "expected an http, https or file base URL, got '" + base + "' (" + why + ")";
            },
            "URL"));
    cli.add_option("--cross-promotion", o.crossPromotion,
                   "on (default) or off: off shows none of the publisher's other games and fetches nothing")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--app-id", o.appId, "Application identifier (used by the store links)");
    cli.add_option("--platform", o.platform, "Platform to report to the game")
        ->check(CLI::IsMember({"android", "ios", "other"}));
}

// CLI11's messages may run over lines; a usage error is one.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Runs after the trailing breaks are trimmed, so they do not turn into spaces at the end:
    // "a\nb\n" becomes "a b".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

// Leaves `exitCode` empty when the run should go on; once it is set, `message` is what to print
// and the options may be only partly filled.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CLI::App cli{"Mission 120: steer through nine levels against a 120-second countdown."};
    cli.set_version_flag("--version", std::string("mission120 ") + M120_VERSION);
    addOptions(cli, parsed.options);
    try {
        // CLI11 reports --help and --version by throwing too, so the handler has to tell a request
        // from an error.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            // --help and --version: CLI11 prints them itself; keep what it would print.
            std::ostringstream out, err;
            // Given string streams so that nothing is printed from here; the returned code is
            // ignored because it is already known to be 0.
            cli.exit(e, out, err);
            parsed.exitCode = 0;
            parsed.message = out.str();
            return parsed;
        }
        // CLI11 has a different code for each kind of error; all of them become this one.
        parsed.exitCode = kUsageError;
        parsed.message = "mission120: " + oneLine(e.what()) + " (mission120 --help lists the options)\n";
    }
    return parsed;
}

// Sets an override only for what was given, so --fullscreen can turn fullscreen on for the run,
// but its absence does not turn it off.
engine::SettingsOverrides settingsOverrides(const CommandLine& options) {
    engine::SettingsOverrides o;
    if (options.fullscreen) o.fullscreen = true;
    // The length check guards the two index reads, since `size` is empty when the option is not
    // given.
    if (options.size.size() == 2) o.windowSize = engine::WindowSize{options.size[0], options.size[1]};
    o.quality = engine::qualityByName(options.quality);
    return o;
}

}  // namespace app
