#pragma once
// The scenario runner: plays a .play script headless against the real game and checks what happens.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"

namespace app {

struct ScenarioOptions {
    /// Store file; empty gives the scenario a fresh empty store of its own.
    std::string prefsPath;
    /// Settings file; empty gives the scenario fresh settings of its own.
    std::string settingsPath;
    engine::SettingsOverrides settingsOverrides;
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

/// Bounds of the scenario language's numbers: a run is at most this many frames (about 46 hours), so
/// `frames`, `advance`, `until-log` and the simulated ad delays stay within it.
inline constexpr long long kMaxScenarioFrames = 10'000'000;
inline constexpr double kMaxScenarioSeconds = kMaxScenarioFrames * kFrameSeconds;

/// The words of one command after its name. Each word is read as a number once, when the script is
/// loaded; commands check ranges with `whole` and `within` and read the values with `number`.
class ScenarioArgs {
  public:
    ScenarioArgs() = default;
    explicit ScenarioArgs(std::vector<std::string> words);

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    const std::string& operator[](std::size_t i) const { return words_[i]; }
    const std::string& back() const { return words_.back(); }
    /// Word i as a finite number, or none (a word that is not one, NaN, infinities, overflows).
    std::optional<double> number(std::size_t i) const;
    /// Word i as a whole number from lo to hi, or none.
    std::optional<long long> whole(std::size_t i, long long lo, long long hi) const;
    /// Word i as a number from lo to hi, or none.
    std::optional<double> within(std::size_t i, double lo, double hi) const;
    /// Replaces word i (the runner expands ${http} when the line runs; numbers keep their reading).
    void replace(std::size_t i, std::string word) { words_[i] = std::move(word); }

  private:
    std::vector<std::string> words_;
    std::vector<std::optional<double>> numbers_;
};

/// What a command sees of the runner.
class ScenarioContext {
  public:
    virtual ~ScenarioContext() = default;
    virtual engine::World& world() = 0;
    virtual const engine::Registry& registry() const = 0;
    /// A selector of the scenario language (Type, Type.field[i], /Root/Child, #Tag).
    virtual std::optional<engine::Target> resolve(const std::string& selector) = 0;
    /// Frames that run after the command, before the next line: `count` frames of 1/60 s.
    virtual void runFrames(long long count) = 0;
    /// Frames that run after the command until `done` holds (checked before each frame); once
    /// `maxFrames` have run without it, the line fails with `timeout`.
    virtual void runFramesUntil(std::function<bool()> done, long long maxFrames, std::string timeout) = 0;
    /// The script's folder (what ${dir} expands to).
    virtual const std::filesystem::path& dir() const = 0;
    /// Every log line of the run, and the position after the last matched `expect log`.
    virtual const engine::CaptureLogSink& log() const = 0;
    virtual std::size_t& logCursor() = 0;
};

/// What a command's check may ask of the runner while the script is read, before anything runs.
class ScenarioCheckContext {
  public:
    virtual ~ScenarioCheckContext() = default;
    virtual const engine::Registry& registry() const = 0;
    /// Whether `start` finds it: a scene of the build, or a scene file that exists.
    virtual bool sceneExists(const std::string& nameOrPath) const = 0;
};

using ScenarioCheck =
    std::function<std::optional<std::string>(const ScenarioCheckContext&, const ScenarioArgs&)>;
using ScenarioRun = std::function<std::optional<ScenarioFailure>(ScenarioContext&, const ScenarioArgs&)>;

/// One form of a command's words and what it does, as the reference shows it; `help` is empty for a
/// form that shares the row above (`platform` shares the row of `app-id`).
struct ScenarioUsage {
    std::string form;
    std::string help;
};

/// One command of the language: `name` is the command word ("click"), or "GROUP SUB" for the
/// commands of a group ("expect field", "ads fill"). `check` runs when the script is read (a message
/// fails it with exit 2 before anything runs); `run` when the line is reached. Both get the words after
/// the name; messages go without FILE:LINE, which the runner adds. `usage` is the command's part of the
/// reference (`mission120 --scenario-help`, docs/scenarios.md).
struct ScenarioCommand {
    std::string name;
    int minWords = 0;
    int maxWords = 0;
    std::vector<ScenarioUsage> usage;
    ScenarioCheck check;
    ScenarioRun run;
};

/// Every command of the language, the core's and the packages' (listed in scenario_commands.cpp).
const std::vector<ScenarioCommand>& scenarioCommands();

/// The reference of the language, generated from the table (Markdown; docs/scenarios.md holds it).
std::string scenarioReference();

/// Why `selector` can select nothing whatever the scene holds (its form is wrong, or no registered
/// type starts it), or none. `Type.field[i]` needs only its type registered: fields are looked up
/// when the line runs.
std::optional<std::string> selectorFault(const engine::Registry& registry, const std::string& selector);
/// The same for the SELECTOR.NAME of `call`, `set` and `expect field`, splitting off NAME.
std::optional<std::string> memberFault(const engine::Registry& registry, const std::string& text);
/// The longest registered type name that starts `selector` at a dot, or empty.
std::string typeStarting(const engine::Registry& registry, const std::string& selector);

/// The component of `t` that has the field `name` (the selected component first, then the object's),
/// with that field; null when none has it.
engine::Component* componentWithField(const engine::Target& t, const std::string& name,
                                      const engine::FieldInfo*& field);

/// One parsed line of a script: its command and the words after the command's name.
struct ScenarioLine {
    int number = 0;
    const ScenarioCommand* command = nullptr;
    ScenarioArgs args;
};

/// Exit codes: 0 every expectation held, 1 one did not, 2 the script cannot be read.
///
/// A script runs all at once (`runFile`, `runText`) or a frame at a time (`begin`, then `step` until
/// it gives the exit code), so that a browser's frame loop can hand control back after every frame.
class ScenarioRunner : private ScenarioContext, private ScenarioCheckContext {
  public:
    ScenarioRunner(const engine::Registry& registry, ScenarioOptions options);
    ~ScenarioRunner();

    int runFile(const std::filesystem::path& file);
    /// `label` names the script in messages; `dir` is what ${dir} expands to.
    int runText(const std::string& text, const std::string& label, const std::filesystem::path& dir);
    /// Reads and checks a script to run it by steps: the exit code when it cannot be read.
    std::optional<int> begin(const std::string& text, const std::string& label,
                             const std::filesystem::path& dir);
    /// Runs the lines up to the next frame, then that frame: the exit code once the script has ended.
    std::optional<int> step();
    /// Whether a line or its frames are still waiting to run.
    bool busy() const { return next_ < lines_.size() || wait_.frames > 0 || wait_.done; }
    /// Reads and checks a script without running it: its lines, or the script error naming the line.
    std::optional<ScenarioFailure> check(const std::string& text, const std::string& label);

    engine::World& world() override { return *world_; }
    const engine::CaptureLogSink& log() const override { return capture_; }
    /// The last message printed for a failure (also written to standard error).
    const std::string& lastMessage() const { return lastMessage_; }

  private:
    using Failure = ScenarioFailure;
    std::optional<Failure> parse(const std::string& text, std::vector<ScenarioLine>& lines);
    std::optional<Failure> validate(int number, const std::vector<std::string>& words,
                                    ScenarioLine& line) const;
    std::optional<Failure> execute(const ScenarioLine& line);
    /// Whether a frame waits to run; the failure of a wait that has run out of frames.
    bool framePending(std::optional<Failure>& failure);
    int report(const Failure& failure);

    const engine::Registry& registry() const override { return registry_; }
    bool sceneExists(const std::string& nameOrPath) const override;
    std::optional<engine::Target> resolve(const std::string& selector) override;
    const std::filesystem::path& dir() const override { return dir_; }
    void runFrames(long long count) override;
    void runFramesUntil(std::function<bool()> done, long long maxFrames, std::string timeout) override;
    std::size_t& logCursor() override { return logCursor_; }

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
    std::string lastMessage_;
    std::vector<ScenarioLine> lines_;
    std::size_t next_ = 0;
    /// The frames the last line asked for, and the line, for its failure.
    struct Wait {
        long long frames = 0;
        std::function<bool()> done;
        std::string timeout;
        std::string where;
    } wait_;
    std::string where_;
};

}  // namespace app
