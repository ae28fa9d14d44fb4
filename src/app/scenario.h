#pragma once
// The scenario runner: plays a .play script headless against the real game and checks what happens.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace app {

struct ScenarioOptions {
    /// Store file; empty gives the scenario a fresh empty store of its own.
    std::string prefsPath;
    bool verbose = false;
    /// A development run (`--dev`, or the script's `dev on`).
    bool development = false;
    std::filesystem::path contentDir;
    /// Builds the world (the window face for screenshots); empty or returning null: headless.
    std::function<std::unique_ptr<engine::World>(const engine::Registry&, engine::WorldOptions)> makeWorld;
};

struct ScenarioFailure {
    int code;  // 1: an expectation did not hold; 2: the script is wrong
    std::string message;
};

/// What a command added by a package sees of the runner.
class ScenarioContext {
public:
    virtual ~ScenarioContext() = default;
    virtual engine::World& world() = 0;
    /// A selector of the scenario language (Type, Type.field[i], /Root/Child, #Tag).
    virtual std::optional<engine::Target> resolve(const std::string& selector) = 0;
    virtual void runFrames(int count) = 0;
    /// The script's folder (what ${dir} expands to).
    virtual const std::filesystem::path& dir() const = 0;
};

/// A command that a package adds: `name` is the command word ("click"), or "expect KIND" for an
/// expectation. Both functions get the words after the name; messages go without FILE:LINE.
struct ScenarioCommand {
    std::string name;
    int minWords = 0;
    int maxWords = 0;
    /// Parse-time check of the words; a message fails the script with exit 2.
    std::function<std::optional<std::string>(const std::vector<std::string>&)> check;
    std::function<std::optional<ScenarioFailure>(ScenarioContext&, const std::vector<std::string>&)> run;
};

/// Every command the packages add (listed in scenario_commands.cpp).
const std::vector<ScenarioCommand>& scenarioExtensions();

/// One parsed line of a script.
struct ScenarioLine {
    int number = 0;
    std::vector<std::string> words;
};

/// Exit codes: 0 every expectation held, 1 one did not, 2 the script cannot be read.
class ScenarioRunner : private ScenarioContext {
public:
    ScenarioRunner(const engine::Registry& registry, ScenarioOptions options);
    ~ScenarioRunner();

    int runFile(const std::filesystem::path& file);
    /// `label` names the script in messages; `dir` is what ${dir} expands to.
    int runText(const std::string& text, const std::string& label, const std::filesystem::path& dir);

    engine::World& world() override { return *world_; }
    const engine::CaptureLogSink& log() const { return capture_; }
    /// The last message printed for a failure (also written to standard error).
    const std::string& lastMessage() const { return lastMessage_; }

private:
    using Failure = ScenarioFailure;
    std::optional<Failure> parse(const std::string& text, std::vector<ScenarioLine>& lines);
    std::optional<Failure> validate(const ScenarioLine& line) const;
    std::optional<Failure> execute(const ScenarioLine& line);
    std::optional<Failure> expect(const ScenarioLine& line);

    std::optional<engine::Target> resolve(const std::string& selector) override;
    const std::filesystem::path& dir() const override { return dir_; }
    const ScenarioCommand* extension(const ScenarioLine& line) const;
    std::optional<Failure> splitMember(const std::string& text, std::string& selector, std::string& member) const;
    void runFrames(int count) override;

    const engine::Registry& registry_;
    ScenarioOptions options_;
    std::string label_;
    std::filesystem::path dir_;
    std::filesystem::path tempDir_;
    engine::CaptureLogSink capture_;
    engine::StderrLogSink stderrSink_;
    std::unique_ptr<engine::ScopedLogSink> captureScope_;
    std::unique_ptr<engine::ScopedLogSink> stderrScope_;
    std::unique_ptr<engine::World> world_;
    std::size_t logCursor_ = 0;
    std::string lastScene_;
    std::string lastMessage_;
};

}  // namespace app
