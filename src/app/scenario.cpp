/*
 * Plays scenario scripts against a game world: the whole text is split and checked first, then its
 * lines run in order with frames between them. runFile and runText call begin once and then step
 * until an exit code comes back. begin fills lines_ through parse and validate; step executes
 * lines until one leaves frames to run, then runs a single frame. Commands do not run frames
 * themselves: runFrames and runFramesUntil only record a request in wait_, which framePending
 * reads. selectorFault and resolve both split a selector with typeStarting, so checking and
 * running agree on where the type name ends.
 */
#include "app/scenario.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/game.h"
#include "platform/describe.h"
#include "platform/engine/durable_file.h"
#include "platform/http.h"

namespace app {

using engine::SceneObject;
using engine::Target;

namespace {

// A finite number written in full ("12", "-0.5", "1e3"); NaN, infinities and overflows are none.
std::optional<double> readNumber(const std::string& s) {
    // strtod reads nothing from an empty word and leaves end on the terminator, so without this
    // test the word would pass as 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // "12x" stops at the x and is refused; "1e999" overflows to infinity and fails isfinite.
    if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The pointer leads into the command table and is kept in each ScenarioLine, so the table must not
// change while parsed lines exist.
const ScenarioCommand* findCommand(const std::string& name) {
    for (const auto& c : scenarioCommands())
        if (c.name == name) return &c;
    return nullptr;
}

// Whether `word` opens a group of commands ("expect", "ads"): the next word names the command.
bool isGroup(const std::string& word) {
    // The space is what makes a group: with "expect field" in the table, "expect" opens one and
    // "exp" does not. The size test keeps the index inside the name.
    for (const auto& c : scenarioCommands())
        if (c.name.size() > word.size() && c.name.starts_with(word) && c.name[word.size()] == ' ')
            return true;
    return false;
}

// Any spelling of a whole number will do, so "2" and "2.0" both give 2, while "-1" and "1.5" fail.
// The ceiling is tested before the cast, which keeps the value within std::size_t. On failure out
// is left as it was.
bool parseIndex(const std::string& s, std::size_t& out) {
    const auto v = readNumber(s);
    if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e9) return false;
    out = static_cast<std::size_t>(*v);
    return true;
}

}  // namespace

// Type names may contain dots themselves, so each prefix that ends at a dot or at the end is
// tried, and a later hit replaces a shorter one. For "A.B.c" these are "A", "A.B" and "A.B.c"; if
// the first two are registered, the result is "A.B" and "c" is left as a field.
std::string typeStarting(const engine::Registry& registry, const std::string& selector) {
    std::string typeName;
    for (std::size_t end = 0; end <= selector.size(); ++end) {
        if (end != selector.size() && selector[end] != '.') continue;
        const std::string prefix = selector.substr(0, end);
        if (registry.find(prefix)) typeName = prefix;
    }
    return typeName;
}

std::optional<std::string> selectorFault(const engine::Registry& registry, const std::string& selector) {
    if (selector.empty()) return "expected a selector, got nothing";
    if (selector[0] == '/') {
        if (selector.size() == 1 || selector.back() == '/' || selector.find("//") != std::string::npos)
            return "expected /Root/Child, got " + selector;
        return std::nullopt;
    }
    if (selector[0] == '#') {
        if (selector.size() == 1) return "expected #Tag, got #";
        return std::nullopt;
    }
    const std::string type = typeStarting(registry, selector);
    if (type.empty()) return "no registered type starts " + selector;
    // Then fields, each "name" or "name[i]".
    std::string rest = selector.substr(type.size());
    // rest is empty or starts with a dot, because typeStarting cuts only there. The search from 1
    // skips that dot: ".a[2].b" finds the next one at 5, giving the part "a[2]" and the new rest
    // ".b".
    while (!rest.empty()) {
        const auto next = rest.find('.', 1);
        std::string part = rest.substr(1, next == std::string::npos ? std::string::npos : next - 1);
        rest = next == std::string::npos ? std::string() : rest.substr(next);
        std::size_t index = 0;
        if (const auto open = part.find('['); open != std::string::npos) {
            // The closing bracket is tested first, so the length passed to substr cannot go below
            // zero. "a[]" leaves an empty index, which parseIndex refuses.
            if (part.back() != ']' || !parseIndex(part.substr(open + 1, part.size() - open - 2), index))
                return "expected field[INDEX] in " + selector + ", got " + part;
            part = part.substr(0, open);
        }
        // Catches a trailing or doubled dot, and also "[2]", whose name is empty once the index is
        // cut off.
        if (part.empty()) return "expected a field name after each dot of " + selector;
    }
    return std::nullopt;
}

std::optional<std::string> memberFault(const engine::Registry& registry, const std::string& text) {
    // The last dot splits off the name: "T.a.b" is checked as the selector "T.a" with the name
    // "b".
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return "expected SELECTOR.NAME";
    return selectorFault(registry, text.substr(0, dot));
}

engine::Component* componentWithField(const Target& t, const std::string& name,
                                      const engine::FieldInfo*& field) {
    // Writes field on every try, hit or miss, so field is null whenever the function returns null.
    // A null component and one without type information both count as a miss.
    auto has = [&](engine::Component* c) {
        field = c && c->typeInfo() ? c->typeInfo()->field(name) : nullptr;
        return field != nullptr;
    };
    if (has(t.component)) return t.component;
    if (t.object)
        for (const auto& c : t.object->components())
            if (has(c.get())) return c.get();
    return nullptr;
}

ScenarioArgs::ScenarioArgs(std::vector<std::string> words) : words_(std::move(words)) {
    // numbers_ holds one entry for each word at the same index. The parameter has been moved from
    // by now, so the body must read words_.
    numbers_.reserve(words_.size());
    for (const auto& w : words_) numbers_.push_back(readNumber(w));
}

std::optional<double> ScenarioArgs::number(std::size_t i) const {
    // An index past the end gives none here, while operator[] does no such test.
    return i < numbers_.size() ? numbers_[i] : std::nullopt;
}

std::optional<long long> ScenarioArgs::whole(std::size_t i, long long lo, long long hi) const {
    const auto v = number(i);
    // The range is tested before the cast because converting a double that long long cannot hold
    // is undefined. Both bounds are allowed values.
    if (!v || *v != std::floor(*v) || *v < static_cast<double>(lo) || *v > static_cast<double>(hi))
        return std::nullopt;
    return static_cast<long long>(*v);
}

std::optional<double> ScenarioArgs::within(std::size_t i, double lo, double hi) const {
    const auto v = number(i);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

ScenarioRunner::ScenarioRunner(const engine::Registry& registry, ScenarioOptions options)
    : registry_(registry), options_(std::move(options)) {
    // Attached before the world is built, so that what is logged during its construction is
    // captured too.
    captureScope_ = std::make_unique<engine::ScopedLogSink>(capture_);
    if (options_.verbose) stderrScope_ = std::make_unique<engine::ScopedLogSink>(stderrSink_);
    // Each run gets a fresh store and settings (unless the command line names them) and a download
    // cache of its own.
    char pattern[] = "/tmp/mission120-scenario-XXXXXX";
    // mkdtemp writes the final name into the array, which therefore cannot be a string literal. If
    // it fails, tempDir_ stays empty and the steps below that depend on it are skipped.
    if (const char* dir = ::mkdtemp(pattern)) tempDir_ = dir;
    std::string storePath = options_.prefsPath;
    std::string settingsPath = options_.settingsPath;
    if (storePath.empty() && !tempDir_.empty()) storePath = (tempDir_ / "prefs.json").string();
    if (settingsPath.empty() && !tempDir_.empty()) settingsPath = (tempDir_ / "settings.json").string();
    engine::WorldOptions wo;
    wo.contentDir = options_.contentDir;
    wo.storePath = storePath;
    wo.settingsPath = settingsPath;
    wo.settingsOverrides = options_.settingsOverrides;
    // makeWorld receives a copy of the options, since the headless world may still need them; only
    // that last use moves them.
    if (options_.makeWorld) world_ = options_.makeWorld(registry_, wo);
    if (!world_) world_ = createHeadlessWorld(registry_, std::move(wo));
    world_->app().setDevelopment(options_.development);
    if (!tempDir_.empty()) http::HttpModule::of(*world_).setCacheDir(tempDir_ / "cache");
}

ScenarioRunner::~ScenarioRunner() {
    // The world goes before its folder does. Left to the member destructors, it would be destroyed
    // only after the files below had been removed.
    world_.reset();
    if (!tempDir_.empty()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

int ScenarioRunner::runFile(const std::filesystem::path& file) {
    // A FIFO or a device is refused by its type, so it cannot hold the start waiting for a writer.
    constexpr std::size_t kMaxScriptBytes = 16u << 20;
    const engine::FileText script = engine::readRegularFile(file, kMaxScriptBytes);
    if (script.status != engine::FileText::Status::Read) {
        lastMessage_ = file.string() + ": cannot open the script";
        if (script.status == engine::FileText::Status::NotAFile)
            lastMessage_ += " (it is " + script.reason + ", not a file)";
        else if (!script.reason.empty())
            lastMessage_ += " (" + script.reason + ")";
        std::fprintf(stderr, "%s\n", lastMessage_.c_str());
        return 2;
    }
    return runText(script.text, file.string(), file.parent_path());
}

int ScenarioRunner::runText(const std::string& text, const std::string& label,
                            const std::filesystem::path& dir) {
    if (auto code = begin(text, label, dir)) return *code;
    for (;;)
        if (auto code = step()) return *code;
}

std::optional<int> ScenarioRunner::begin(const std::string& text, const std::string& label,
                                         const std::filesystem::path& dir) {
    label_ = label;
    // A script named without a folder has an empty parent path. With ".", "${dir}/x" becomes "./x"
    // instead of "/x" at the root.
    dir_ = dir.empty() ? std::filesystem::path(".") : dir;
    // Drops what an earlier script left behind. The world and logCursor_ are not reset, so a
    // second script goes on from the state the first one reached.
    lines_.clear();
    next_ = 0;
    wait_ = {};
    if (auto f = parse(text, lines_)) return report(*f);
    return std::nullopt;
}

std::optional<int> ScenarioRunner::step() {
    for (;;) {
        std::optional<Failure> failure;
        // Pending frames come before the end test, so frames requested by the last line still run
        // before 0 is returned. A line that requests none sends the loop straight to the next
        // line, so several lines can run ahead of one frame. After a request for 2 frames, this
        // call and the next run one each, and the third moves on.
        if (framePending(failure)) break;
        if (failure) return report(*failure);
        if (next_ == lines_.size()) return 0;
        if (auto f = execute(lines_[next_++])) return report(*f);
    }
    world_->runFrame(static_cast<float>(kFrameSeconds));
    --wait_.frames;
    return std::nullopt;
}

// True means a frame must run now. False means the next line may run, unless failure has been
// filled in.
bool ScenarioRunner::framePending(std::optional<Failure>& failure) {
    if (wait_.done) {
        // Asked before the frame count is looked at, so a condition met by the very last frame
        // still passes. With a limit of 3 frames, done is called up to four times: before each
        // frame and once after the third.
        if (wait_.done()) {
            wait_ = {};
            return false;
        }
        if (wait_.frames <= 0) {
            // The message is built before wait_ is cleared, since its parts live there.
            failure = Failure{1, wait_.where + wait_.timeout};
            wait_ = {};
            return false;
        }
    }
    return wait_.frames > 0;
}

int ScenarioRunner::report(const Failure& failure) {
    lastMessage_ = failure.message;
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    // Makes busy() false after a failure. A later step would find no lines and return 0, so the
    // caller has to keep the code returned here.
    lines_.clear();
    next_ = 0;
    wait_ = {};
    return failure.code;
}

// Parses into a list of its own, leaving lines_ and wait_ alone. It does replace label_, and
// ${dir} expands to the folder set by the last begin, or to nothing before the first.
std::optional<ScenarioFailure> ScenarioRunner::check(const std::string& text, const std::string& label) {
    label_ = label;
    std::vector<ScenarioLine> lines;
    return parse(text, lines);
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::parse(const std::string& text,
                                                             std::vector<ScenarioLine>& lines) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the numbers in messages match the script's
        // own lines.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A word read as a number would end at a NUL and drop what follows, so no line may hold one.
        if (const auto nul = raw.find('\0'); nul != std::string::npos)
            return Failure{2, label_ + ":" + std::to_string(number) + ": a NUL byte at column " +
                                  std::to_string(nul + 1)};
        std::size_t i = raw.find_first_not_of(" \t");
        // A # starts a comment only as the first character of a line; later it is part of a word,
        // as in the selector #Tag. Past this test the line holds at least one word, which validate
        // relies on when it reads words[0].
        if (i == std::string::npos || raw[i] == '#') continue;
        std::vector<std::string> words;
        while (i < raw.size()) {
            if (raw[i] == ' ' || raw[i] == '\t') {
                ++i;
                continue;
            }
            std::string word;
            // A quote matters only at the start of a word; inside a plain word it is an ordinary
            // character. Text directly after the closing quote begins a new word, so "a"b gives a
            // and b.
            if (raw[i] == '"') {
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    // Only an escaped quote or backslash loses its backslash; before other
                    // characters it is kept as written.
                    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                        word += raw[i + 1];
                        i += 2;
                    } else if (raw[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        word += raw[i++];
                    }
                }
                if (!closed)
                    return Failure{2, label_ + ":" + std::to_string(number) + ": unterminated quoted word"};
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
            }
            // Expanded after the split, so a folder name with spaces stays within one word.
            for (std::size_t at; (at = word.find("${dir}")) != std::string::npos;)
                word.replace(at, 6, dir_.string());
            words.push_back(std::move(word));
        }
        ScenarioLine line;
        if (auto f = validate(number, words, line)) return f;
        lines.push_back(std::move(line));
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::validate(int number,
                                                                const std::vector<std::string>& words,
                                                                ScenarioLine& line) const {
    const std::string where = label_ + ":" + std::to_string(number) + ": ";
    const bool grouped = isGroup(words[0]);
    if (grouped && words.size() < 2)
        return Failure{2, where + "wrong number of words for '" + words[0] + "'"};
    const std::string name = grouped ? words[0] + " " + words[1] : words[0];
    const ScenarioCommand* command = findCommand(name);
    if (!command && !grouped) return Failure{2, where + "unknown command '" + name + "'"};
    if (!command && words[0] == "expect") return Failure{2, where + "unknown expectation '" + words[1] + "'"};
    if (!command) return Failure{2, where + "unknown " + words[0] + " command '" + words[1] + "'"};
    // "expect field X" looks up "expect field" and skips 2 words, while "click X" looks up "click"
    // and skips 1. In both cases the limits below count only what follows the name.
    const std::size_t skip = grouped ? 2 : 1;
    line.number = number;
    line.command = command;
    line.args = ScenarioArgs(
        std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(skip), words.end()));
    const int n = static_cast<int>(line.args.size());
    if (n < command->minWords || n > command->maxWords)
        return Failure{2, where + "wrong number of words for '" + command->name + "'"};
    // Runs after the count test, so a check can rely on having at least minWords words. It sees
    // ${http} unexpanded.
    if (command->check)
        if (auto message = command->check(*this, line.args)) return Failure{2, where + *message};
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::execute(const ScenarioLine& line) {
    const std::string where = label_ + ":" + std::to_string(line.number) + ": ";
    // Set before the command runs, because runFrames and runFramesUntil copy it into wait_ for a
    // later timeout message.
    where_ = where;
    // ${http} is known only once `serve` has run.
    ScenarioArgs args = line.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (word.find("${http}") == std::string::npos) continue;
        const http::LoopbackServer* server = http::HttpModule::of(*world_).server();
        if (!server) return Failure{2, where + "${http} is used before serve"};
        for (std::size_t at; (at = word.find("${http}")) != std::string::npos;)
            word.replace(at, 7, server->baseUrl());
        args.replace(i, std::move(word));
    }
    if (auto f = line.command->run(*this, args)) return Failure{f->code, where + f->message};
    return std::nullopt;
}

void ScenarioRunner::runFrames(long long count) {
    // An empty done makes framePending go by the count alone; a count of 0 lets the next line
    // follow at once. There is one wait_, so a second request from the same command replaces the
    // first.
    wait_ = Wait{count, nullptr, {}, where_};
}

void ScenarioRunner::runFramesUntil(std::function<bool()> done, long long maxFrames, std::string timeout) {
    // done is called after the command has returned. The arguments the command received are a
    // local copy in execute, so done must hold its own copies and not references to them.
    wait_ = Wait{maxFrames, std::move(done), std::move(timeout), where_};
}

bool ScenarioRunner::sceneExists(const std::string& nameOrPath) const {
    const auto file = world_->scenePath(nameOrPath);
    std::error_code ec;
    // The error code turns a failed lookup into false instead of an exception, and a folder does
    // not count as a scene.
    return file && std::filesystem::is_regular_file(*file, ec);
}

std::optional<Target> ScenarioRunner::resolve(const std::string& selector) {
    if (selector.empty()) return std::nullopt;
    if (selector[0] == '/') {
        SceneObject* o = world_->findByPath(selector);
        if (!o) return std::nullopt;
        // Selected by path or tag, the target has no component, so a later componentWithField
        // searches all of the object's components.
        return Target{o, nullptr};
    }
    if (selector[0] == '#') {
        SceneObject* o = world_->findWithTag(selector.substr(1));
        if (!o) return std::nullopt;
        return Target{o, nullptr};
    }
    const std::string typeName = typeStarting(registry_, selector);
    if (typeName.empty()) return std::nullopt;
    Target t;
    world_->visitObjects([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (const auto& c : o.components())
            if (c->isLive() && c->typeInfo() && c->typeInfo()->name == typeName) {
                t = Target{&o, c.get()};
                return false;
            }
        return true;
    });
    if (!t.object) return std::nullopt;
    // Then fields, each "name" or "name[i]", each selecting what the reference holds.
    std::string rest = selector.substr(typeName.size());
    while (!rest.empty()) {
        rest.erase(0, 1);  // the dot
        const auto next = rest.find('.');
        std::string part = rest.substr(0, next);
        rest = next == std::string::npos ? std::string() : rest.substr(next);
        // Optional, so that a field written without an index stays distinct from one written with
        // [0].
        std::optional<std::size_t> index;
        if (auto open = part.find('['); open != std::string::npos && part.back() == ']') {
            std::size_t i = 0;
            if (!parseIndex(part.substr(open + 1, part.size() - open - 2), i)) return std::nullopt;
            index = i;
            part = part.substr(0, open);
        }
        const engine::FieldInfo* f = nullptr;
        engine::Component* owner = componentWithField(t, part, f);
        // Only a field with a target function can be followed; a field without one ends the lookup
        // with none.
        if (!owner || !f->target) return std::nullopt;
        Target held;
        if (!f->target(owner, index, held) || !held.object) return std::nullopt;
        // The next name is looked up from what this reference holds. In "T.a[2].b", b is sought on
        // the component held at index 2 of a, then on the other components of its object.
        t = held;
    }
    return t;
}

}  // namespace app
