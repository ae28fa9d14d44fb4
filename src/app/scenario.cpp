#include "app/scenario.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/game.h"
#include "platform/describe.h"
#include "platform/http.h"

namespace app {

using engine::Json;
using engine::SceneObject;
using engine::Target;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Arity {
    int min;
    int max;
};

// Commands and the words each takes (after the command word).
const std::map<std::string, Arity>& commands() {
    static const std::map<std::string, Arity> table = {
        {"app-id", {1, 1}},   {"platform", {1, 1}},  {"dev", {1, 1}},  {"seed", {1, 1}},      {"prefs", {2, 2}},
        {"prefs-clear", {0, 0}}, {"start", {0, 1}},  {"load", {1, 1}},      {"frames", {1, 1}},
        {"advance", {1, 1}},  {"until-log", {1, 2}}, {"call", {1, 2}},      {"set", {2, 2}},
        {"place", {2, 4}},    {"gui-select", {1, 1}}, {"screenshot", {1, 1}}, {"expect", {1, 6}},
    };
    return table;
}

// Commands that drive parts of the platform this build does not have yet, and what brings them.
const std::map<std::string, std::string>& laterCommands() {
    static const std::map<std::string, std::string> table = {
    };
    return table;
}

const std::map<std::string, Arity>& expectations() {
    static const std::map<std::string, Arity> table = {
        {"log", {1, 1}},        {"log-starts", {1, 1}}, {"no-log", {1, 1}},       {"scene", {1, 1}},
        {"active", {2, 2}},     {"enabled", {3, 3}},    {"position", {2, 5}},     {"field", {2, 2}},
        {"prefs", {2, 2}},      {"timescale", {1, 1}},  {"audio-paused", {1, 1}}, {"opened", {1, 1}},
        {"quit", {1, 1}},
    };
    return table;
}

const std::map<std::string, std::string>& laterExpectations() {
    static const std::map<std::string, std::string> table = {
    };
    return table;
}

bool parseNumber(const std::string& s, double& out) {
    if (s == "true") {
        out = 1;
        return true;
    }
    if (s == "false") {
        out = 0;
        return true;
    }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool parseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

bool parseBool(const std::string& s, bool& out) {
    if (s == "true") out = true;
    else if (s == "false") out = false;
    else return false;
    return true;
}

/// "1.5~0.1" → value and tolerance.
bool parseTolerant(const std::string& s, double& value, double& tol, double defaultTol) {
    tol = defaultTol;
    const auto tilde = s.find('~');
    if (tilde == std::string::npos) return parseNumber(s, value);
    return parseNumber(s.substr(0, tilde), value) && parseNumber(s.substr(tilde + 1), tol);
}

std::string show(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

/// Resolves references written in `set` with the scenario's selectors.
class SelectorContext : public engine::LoadContext {
public:
    SelectorContext(const engine::Registry& r, engine::World& w, std::function<std::optional<Target>(const std::string&)> f)
        : LoadContext(r), world_(w), resolve_(std::move(f)) {}
    SceneObject* resolveObject(std::string_view ref) override {
        auto t = resolve_(std::string(ref));
        return t ? t->object : nullptr;
    }
    bool assetExists(std::string_view kind, std::string_view name) override { return world_.assets().exists(kind, name); }

private:
    engine::World& world_;
    std::function<std::optional<Target>(const std::string&)> resolve_;
};

/// The component of `t` that has field `name`: the selected component first, then the object's.
engine::Component* withField(const Target& t, const std::string& name, const engine::FieldInfo*& field) {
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

}  // namespace

ScenarioRunner::ScenarioRunner(const engine::Registry& registry, ScenarioOptions options)
    : registry_(registry), options_(std::move(options)) {
    captureScope_ = std::make_unique<engine::ScopedLogSink>(capture_);
    if (options_.verbose) stderrScope_ = std::make_unique<engine::ScopedLogSink>(stderrSink_);
    std::string storePath = options_.prefsPath;
    if (storePath.empty()) {
        char pattern[] = "/tmp/mission120-scenario-XXXXXX";
        if (const char* dir = ::mkdtemp(pattern)) {
            tempDir_ = dir;
            storePath = (tempDir_ / "prefs.json").string();
        }
    }
    engine::WorldOptions wo;
    wo.contentDir = options_.contentDir;
    wo.storePath = storePath;
    if (options_.makeWorld) world_ = options_.makeWorld(registry_, wo);
    if (!world_) world_ = createHeadlessWorld(registry_, std::move(wo));
    world_->app().setDevelopment(options_.development);
}

ScenarioRunner::~ScenarioRunner() {
    world_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

int ScenarioRunner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        lastMessage_ = file.string() + ": cannot open the script";
        std::fprintf(stderr, "%s\n", lastMessage_.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), file.string(), file.parent_path());
}

int ScenarioRunner::runText(const std::string& text, const std::string& label, const std::filesystem::path& dir) {
    label_ = label;
    dir_ = dir.empty() ? std::filesystem::path(".") : dir;
    std::vector<ScenarioLine> lines;
    if (auto f = parse(text, lines)) {
        lastMessage_ = f->message;
        std::fprintf(stderr, "%s\n", f->message.c_str());
        return f->code;
    }
    for (const auto& line : lines) {
        if (auto f = execute(line)) {
            lastMessage_ = f->message;
            std::fprintf(stderr, "%s\n", f->message.c_str());
            return f->code;
        }
    }
    return 0;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::parse(const std::string& text, std::vector<ScenarioLine>& lines) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t i = raw.find_first_not_of(" \t");
        if (i == std::string::npos || raw[i] == '#') continue;
        ScenarioLine line;
        line.number = number;
        while (i < raw.size()) {
            if (raw[i] == ' ' || raw[i] == '\t') {
                ++i;
                continue;
            }
            std::string word;
            if (raw[i] == '"') {
                ++i;
                bool closed = false;
                while (i < raw.size()) {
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
            for (std::size_t at; (at = word.find("${dir}")) != std::string::npos;) word.replace(at, 6, dir_.string());
            line.words.push_back(std::move(word));
        }
        if (auto f = validate(line)) return f;
        lines.push_back(std::move(line));
    }
    return std::nullopt;
}

const ScenarioCommand* ScenarioRunner::extension(const ScenarioLine& line) const {
    const auto& w = line.words;
    const std::string name = w[0] == "expect" && w.size() > 1 ? "expect " + w[1] : w[0];
    for (const auto& c : scenarioExtensions())
        if (c.name == name) return &c;
    return nullptr;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::validate(const ScenarioLine& line) const {
    const std::string where = label_ + ":" + std::to_string(line.number) + ": ";
    const std::string& cmd = line.words[0];
    const int args = static_cast<int>(line.words.size()) - 1;
    if (const ScenarioCommand* ext = extension(line)) {
        const std::size_t skip = ext->name.find(' ') == std::string::npos ? 1 : 2;
        const std::vector<std::string> words(line.words.begin() + skip, line.words.end());
        const int n = static_cast<int>(words.size());
        if (n < ext->minWords || n > ext->maxWords)
            return Failure{2, where + "wrong number of words for '" + ext->name + "'"};
        if (ext->check)
            if (auto message = ext->check(words)) return Failure{2, where + *message};
        return std::nullopt;
    }
    if (auto it = laterCommands().find(cmd); it != laterCommands().end())
        return Failure{2, where + "'" + cmd + "' is not available in this build yet (it comes with " + it->second + ")"};
    auto it = commands().find(cmd);
    if (it == commands().end()) return Failure{2, where + "unknown command '" + cmd + "'"};
    if (args < it->second.min || args > it->second.max)
        return Failure{2, where + "wrong number of words for '" + cmd + "'"};
    auto number = [&](std::size_t i) -> std::optional<Failure> {
        double d;
        if (!parseNumber(line.words[i], d)) return Failure{2, where + "'" + line.words[i] + "' is not a number"};
        return std::nullopt;
    };
    if (cmd == "frames" || cmd == "advance" || cmd == "seed") return number(1);
    if (cmd == "prefs") return number(2);
    if (cmd == "until-log" && args == 2) return number(2);
    if (cmd == "call" && args == 2) return number(2);
    if (cmd == "dev" && line.words[1] != "on" && line.words[1] != "off") return Failure{2, where + "dev is on or off"};
    if (cmd == "platform" && line.words[1] != "android" && line.words[1] != "ios" && line.words[1] != "other")
        return Failure{2, where + "platform is android, ios or other"};
    if (cmd == "place") {
        if (args == 2 || (args == 3 && line.words[2] != "at"))
            return Failure{2, where + "place takes SELECTOR at SELECTOR or SELECTOR X Y Z"};
        if (args == 4)
            for (std::size_t i = 2; i <= 4; ++i)
                if (auto f = number(i)) return f;
    }
    if (cmd == "expect") {
        const std::string& kind = line.words[1];
        if (auto later = laterExpectations().find(kind); later != laterExpectations().end())
            return Failure{2, where + "'expect " + kind + "' is not available in this build yet (it comes with " +
                                  later->second + ")"};
        auto e = expectations().find(kind);
        if (e == expectations().end()) return Failure{2, where + "unknown expectation '" + kind + "'"};
        if (args - 1 < e->second.min || args - 1 > e->second.max)
            return Failure{2, where + "wrong number of words for 'expect " + kind + "'"};
        bool b;
        if ((kind == "audio-paused" || kind == "quit") && !parseBool(line.words[2], b))
            return Failure{2, where + "expected true or false"};
        if (kind == "active" && !parseBool(line.words[3], b)) return Failure{2, where + "expected true or false"};
        if (kind == "enabled" && !parseBool(line.words[4], b)) return Failure{2, where + "expected true or false"};
        if (kind == "timescale") return number(2);
        if (kind == "prefs" && line.words[3] != "none") return number(3);
    }
    return std::nullopt;
}

void ScenarioRunner::runFrames(int count) {
    for (int i = 0; i < count; ++i) world_->runFrame(kFrameSeconds);
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::splitMember(const std::string& text, std::string& selector,
                                                                   std::string& member) const {
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return Failure{2, "expected SELECTOR.NAME"};
    selector = text.substr(0, dot);
    member = text.substr(dot + 1);
    return std::nullopt;
}

std::optional<Target> ScenarioRunner::resolve(const std::string& selector) {
    if (selector.empty()) return std::nullopt;
    if (selector[0] == '/') {
        SceneObject* o = world_->findByPath(selector);
        if (!o) return std::nullopt;
        return Target{o, nullptr};
    }
    if (selector[0] == '#') {
        SceneObject* o = world_->findWithTag(selector.substr(1));
        if (!o) return std::nullopt;
        return Target{o, nullptr};
    }
    // The longest registered type name that starts the selector is the type.
    std::string typeName;
    for (std::size_t end = 0; end <= selector.size(); ++end) {
        if (end != selector.size() && selector[end] != '.') continue;
        const std::string prefix = selector.substr(0, end);
        if (registry_.find(prefix)) typeName = prefix;
    }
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
        std::optional<std::size_t> index;
        if (auto open = part.find('['); open != std::string::npos && part.back() == ']') {
            long long i;
            if (!parseInt(part.substr(open + 1, part.size() - open - 2), i) || i < 0) return std::nullopt;
            index = static_cast<std::size_t>(i);
            part = part.substr(0, open);
        }
        const engine::FieldInfo* f = nullptr;
        engine::Component* owner = withField(t, part, f);
        if (!owner || !f->target) return std::nullopt;
        Target held;
        if (!f->target(owner, index, held) || !held.object) return std::nullopt;
        t = held;
    }
    return t;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::execute(const ScenarioLine& original) {
    const std::string where = label_ + ":" + std::to_string(original.number) + ": ";
    // ${http} is known only once `serve` has run.
    ScenarioLine line = original;
    for (auto& word : line.words)
        for (std::size_t at; (at = word.find("${http}")) != std::string::npos;) {
            const http::LoopbackServer* server = http::HttpModule::of(*world_).server();
            if (!server) return Failure{2, where + "${http} is used before serve"};
            word.replace(at, 7, server->baseUrl());
        }
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto fail = [&](std::string message) { return Failure{1, where + message}; };
    auto number = [&](std::size_t i) {
        double d = 0;
        parseNumber(w[i], d);
        return d;
    };

    if (const ScenarioCommand* ext = extension(line)) {
        const std::size_t skip = ext->name.find(' ') == std::string::npos ? 1 : 2;
        const std::vector<std::string> words(w.begin() + skip, w.end());
        if (auto f = ext->run(*this, words)) return Failure{f->code, where + f->message};
        return std::nullopt;
    }
    if (cmd == "app-id") {
        world_->app().setIdentifier(w[1]);
    } else if (cmd == "platform") {
        world_->app().setPlatform(w[1] == "android" ? engine::RuntimePlatform::Android
                                  : w[1] == "ios"   ? engine::RuntimePlatform::IPhonePlayer
                                                    : engine::RuntimePlatform::Other);
    } else if (cmd == "dev") {
        world_->app().setDevelopment(w[1] == "on");
    } else if (cmd == "seed") {
        world_->random().seed(static_cast<std::uint32_t>(number(1)));
    } else if (cmd == "prefs") {
        world_->store().setInt(w[1], static_cast<int>(number(2)));
        world_->store().flush();
    } else if (cmd == "prefs-clear") {
        world_->store().deleteAll();
        world_->store().flush();
    } else if (cmd == "start") {
        std::string scene;
        if (w.size() > 1) scene = w[1];
        else if (!world_->buildScenes().empty()) scene = world_->buildScenes().front();
        else return fail("there is no scene in the build to start");
        if (!world_->loadSceneNow(scene)) return fail("cannot start scene '" + scene + "'");
    } else if (cmd == "load") {
        world_->loadScene(w[1]);
    } else if (cmd == "frames") {
        runFrames(static_cast<int>(number(1)));
    } else if (cmd == "advance") {
        runFrames(static_cast<int>(std::ceil(number(1) / kFrameSeconds - 1e-6)));
    } else if (cmd == "until-log") {
        const double limit = w.size() > 2 ? number(2) : 60.0;
        const int maxFrames = static_cast<int>(std::ceil(limit / kFrameSeconds));
        auto seen = [&] {
            const auto& lines = capture_.lines();
            for (std::size_t i = logCursor_; i < lines.size(); ++i)
                if (lines[i].text == w[1]) return true;
            return false;
        };
        int frames = 0;
        while (!seen()) {
            if (frames++ >= maxFrames) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%g", limit);
                return fail("expected log \"" + w[1] + "\" within " + buf + " s, got none");
            }
            world_->runFrame(kFrameSeconds);
        }
    } else if (cmd == "call") {
        std::string selector, name;
        if (auto f = splitMember(w[1], selector, name)) return Failure{2, where + f->message};
        auto t = resolve(selector);
        if (!t) return fail("expected " + selector + " to select something, got nothing");
        std::optional<double> arg;
        if (w.size() > 2) arg = number(2);
        auto tryCall = [&](engine::Component* c) {
            if (!c || !c->typeInfo()) return false;
            if (c->typeInfo()->handler(name)) return world_->callHandler(*c, name, arg);
            if (c->typeInfo()->routine(name))
                if (auto* b = dynamic_cast<engine::Behaviour*>(c)) return b->startRoutine(name, arg);
            return false;
        };
        bool called = tryCall(t->component);
        if (!called)
            for (const auto& c : t->object->components())
                if ((called = tryCall(c.get()))) break;
        if (!called) return fail("expected a handler '" + name + "' on " + selector + ", got none");
    } else if (cmd == "set") {
        std::string selector, name;
        if (auto f = splitMember(w[1], selector, name)) return Failure{2, where + f->message};
        auto t = resolve(selector);
        if (!t) return fail("expected " + selector + " to select something, got nothing");
        const engine::FieldInfo* field = nullptr;
        engine::Component* owner = withField(*t, name, field);
        if (!owner) return fail("expected a field '" + name + "' on " + selector + ", got none");
        Json value;
        if (field->kind == "string") value = w[2];
        else if (w[2] == "none" && field->isReference) value = nullptr;
        else if (field->isReference && field->kind != "list") value = w[2];
        else {
            try {
                value = Json::parse(w[2]);
            } catch (const Json::out_of_range&) {
                // A number beyond a double: the field's codec refuses it as out of range.
                value = w[2].front() == '-' ? -HUGE_VAL : HUGE_VAL;
            } catch (const Json::exception&) {
                value = w[2];
            }
        }
        SelectorContext ctx(registry_, *world_, [this](const std::string& s) { return resolve(s); });
        field->read(owner, value, ctx);
        if (ctx.failed()) return Failure{2, where + "cannot set " + w[1] + ": " + ctx.error()};
    } else if (cmd == "place") {
        auto t = resolve(w[1]);
        if (!t) return fail("expected " + w[1] + " to select something, got nothing");
        auto& tr = t->object->transform();
        if (w[2] == "at") {
            auto dest = resolve(w[3]);
            if (!dest) return fail("expected " + w[3] + " to select something, got nothing");
            tr.setPosition(dest->object->transform().position());
            tr.setRotation(dest->object->transform().rotation());
        } else {
            tr.setPosition(engine::Vec3(number(2), number(3), number(4)));
        }
    } else if (cmd == "gui-select") {
        if (auto* gui = world_->module<HeadlessGuiModule>()) gui->gui().select(w[1]);
    } else if (cmd == "screenshot") {
        engine::Log::info("scenario: screenshot " + w[1] + " skipped (headless)");
    } else if (cmd == "expect") {
        return expect(line);
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::expect(const ScenarioLine& line) {
    const std::string where = label_ + ":" + std::to_string(line.number) + ": ";
    const auto& w = line.words;
    const std::string& kind = w[1];
    auto fail = [&](std::string message) { return Failure{1, where + message}; };
    auto selectOr = [&](const std::string& s, std::optional<Target>& t) -> std::optional<Failure> {
        t = resolve(s);
        if (!t) return fail("expected " + s + " to select something, got nothing");
        return std::nullopt;
    };
    const auto& lines = capture_.lines();

    if (kind == "log" || kind == "log-starts") {
        const bool starts = kind == "log-starts";
        for (std::size_t i = logCursor_; i < lines.size(); ++i)
            if (starts ? lines[i].text.rfind(w[2], 0) == 0 : lines[i].text == w[2]) {
                logCursor_ = i + 1;
                return std::nullopt;
            }
        const std::string last = lines.empty() ? "no log line" : "last \"" + lines.back().text + "\"";
        return fail("expected log " + std::string(starts ? "starting " : "") + "\"" + w[2] + "\", got " +
                    (lines.size() > logCursor_ ? last : "no new log line"));
    }
    if (kind == "no-log") {
        for (std::size_t i = logCursor_; i < lines.size(); ++i)
            if (lines[i].text == w[2]) return fail("expected no log \"" + w[2] + "\", got it");
        return std::nullopt;
    }
    if (kind == "scene") {
        if (world_->sceneName() != w[2]) return fail("expected scene " + w[2] + ", got " + world_->sceneName());
        return std::nullopt;
    }
    if (kind == "active") {
        bool want = false;
        parseBool(w[3], want);
        auto t = resolve(w[2]);
        const bool got = t && t->object->activeInHierarchy();
        if (!t && want) return fail("expected " + w[2] + " active, got nothing selected");
        if (got != want) return fail("expected " + w[2] + " active " + w[3] + ", got " + (got ? "true" : "false"));
        return std::nullopt;
    }
    if (kind == "enabled") {
        std::optional<Target> t;
        if (auto f = selectOr(w[2], t)) return f;
        bool want = false;
        parseBool(w[4], want);
        for (const auto& c : t->object->components())
            if (c->typeName() == w[3]) {
                if (c->enabled() != want)
                    return fail("expected " + w[2] + " " + w[3] + " enabled " + w[4] + ", got " +
                                (c->enabled() ? "true" : "false"));
                return std::nullopt;
            }
        return fail("expected " + w[2] + " to have a " + w[3] + ", got none");
    }
    if (kind == "position") {
        std::optional<Target> t;
        if (auto f = selectOr(w[2], t)) return f;
        const engine::Vec3 got = t->object->transform().position();
        double tol = 0.01;
        std::size_t end = w.size();
        if (w.back().size() > 1 && w.back()[0] == '~') {
            if (!parseNumber(w.back().substr(1), tol)) return Failure{2, where + "bad tolerance " + w.back()};
            --end;
        }
        engine::Vec3 want;
        bool use[3] = {true, true, true};
        if (end == 5 && w[3] == "at") {
            std::optional<Target> other;
            if (auto f = selectOr(w[4], other)) return f;
            want = other->object->transform().position();
        } else if (end == 6) {
            for (int i = 0; i < 3; ++i) {
                if (w[3 + i] == "_") {
                    use[i] = false;
                    continue;
                }
                double d;
                if (!parseNumber(w[3 + i], d)) return Failure{2, where + "'" + w[3 + i] + "' is not a number"};
                want[i] = static_cast<float>(d);
            }
        } else {
            return Failure{2, where + "expect position takes SELECTOR X Y Z [~TOL] or SELECTOR at SELECTOR [~TOL]"};
        }
        for (int i = 0; i < 3; ++i)
            if (use[i] && std::abs(got[i] - want[i]) > tol) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "expected position of %s (%g, %g, %g), got (%g, %g, %g)", w[2].c_str(),
                              want.x, want.y, want.z, got.x, got.y, got.z);
                return fail(buf);
            }
        return std::nullopt;
    }
    if (kind == "field") {
        std::string selector, name;
        if (auto f = splitMember(w[2], selector, name)) return Failure{2, where + f->message};
        std::optional<Target> t;
        if (auto f = selectOr(selector, t)) return f;
        const engine::FieldInfo* field = nullptr;
        engine::Component* owner = withField(*t, name, field);
        if (!owner) return fail("expected a field '" + name + "' on " + selector + ", got none");
        const Json got = field->write(owner);
        const std::string& wantText = w[3];
        auto mismatch = [&] { return fail("expected " + w[2] + " " + wantText + ", got " + show(got)); };
        if (field->isReference && !got.is_array()) {
            if (wantText == "none") return got.is_null() ? std::nullopt : std::optional<Failure>(mismatch());
            auto other = resolve(wantText);
            if (!other) return fail("expected " + wantText + " to select something, got nothing");
            if (got.is_null() || got.get<std::string>() != other->object->path()) return mismatch();
            return std::nullopt;
        }
        if (got.is_number()) {
            double want, tol;
            if (!parseTolerant(wantText, want, tol, 1e-4)) return Failure{2, where + "'" + wantText + "' is not a number"};
            if (std::abs(got.get<double>() - want) > tol) return mismatch();
            return std::nullopt;
        }
        if (got.is_boolean()) {
            bool want;
            if (!parseBool(wantText, want)) return Failure{2, where + "expected true or false"};
            if (got.get<bool>() != want) return mismatch();
            return std::nullopt;
        }
        if (got.is_string()) {
            if (got.get<std::string>() != wantText) return mismatch();
            return std::nullopt;
        }
        Json want;
        try {
            want = Json::parse(wantText);
        } catch (const Json::parse_error&) {
            return mismatch();
        }
        if (got.is_array() && want.is_array() && got.size() == want.size()) {
            for (std::size_t i = 0; i < got.size(); ++i) {
                if (got[i].is_number() && want[i].is_number()) {
                    if (std::abs(got[i].get<double>() - want[i].get<double>()) > 1e-4) return mismatch();
                } else if (got[i] != want[i]) {
                    return mismatch();
                }
            }
            return std::nullopt;
        }
        if (got != want) return mismatch();
        return std::nullopt;
    }
    if (kind == "prefs") {
        auto& store = world_->store();
        if (w[3] == "none") {
            if (store.hasKey(w[2]))
                return fail("expected no prefs " + w[2] + ", got " + std::to_string(store.getInt(w[2])));
            return std::nullopt;
        }
        const int want = static_cast<int>(std::strtol(w[3].c_str(), nullptr, 10));
        if (!store.hasKey(w[2])) return fail("expected prefs " + w[2] + " " + w[3] + ", got none");
        if (store.getInt(w[2]) != want)
            return fail("expected prefs " + w[2] + " " + w[3] + ", got " + std::to_string(store.getInt(w[2])));
        return std::nullopt;
    }
    if (kind == "timescale") {
        double want;
        parseNumber(w[2], want);
        if (std::abs(world_->time().scale() - want) > 1e-4)
            return fail("expected timescale " + w[2] + ", got " + std::to_string(world_->time().scale()));
        return std::nullopt;
    }
    if (kind == "audio-paused") {
        bool want;
        parseBool(w[2], want);
        if (world_->audio().paused() != want)
            return fail("expected audio-paused " + w[2] + ", got " + (world_->audio().paused() ? "true" : "false"));
        return std::nullopt;
    }
    if (kind == "opened") {
        const auto& opened = world_->app().openedURLs();
        const std::string got = opened.empty() ? "nothing" : "\"" + opened.back() + "\"";
        if (opened.empty() || opened.back() != w[2]) return fail("expected opened \"" + w[2] + "\", got " + got);
        return std::nullopt;
    }
    if (kind == "quit") {
        bool want;
        parseBool(w[2], want);
        if (world_->app().quitRequested() != want)
            return fail("expected quit " + w[2] + ", got " + (world_->app().quitRequested() ? "true" : "false"));
        return std::nullopt;
    }
    return Failure{2, where + "unknown expectation '" + kind + "'"};
}

}  // namespace app
