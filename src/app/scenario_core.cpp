// The core commands of the scenario language: the application, the store, scenes, frames, handlers and
// fields, and the expectations on the log, objects, fields, the store, time and the application.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/scenario.h"
#include "monetisation/promo_feed.h"
#include "platform/describe.h"

namespace app {

namespace {

using engine::Json;
using engine::Target;
using Args = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;
using Check = std::optional<std::string>;
using Ctx = ScenarioCheckContext;

// A double, although it holds the largest float, so that words parsed as doubles can be compared
// with it before they are cast. Casting a larger value to float would be undefined behaviour.
constexpr double kFloatMax = FLT_MAX;

// Status 1: the command was understood, but the running game did not give what it needed, such as
// an object, a handler, a scene or an expected value.
ScenarioFailure failed(std::string message) {
    return ScenarioFailure{1, std::move(message)};
}
// Status 2: the word itself does not suit its target. The run functions return it where that shows
// only once the field or handler is known, as in `set`, `call` and `expect field`; other bad words
// are caught by the check functions.
ScenarioFailure wrong(std::string message) {
    return ScenarioFailure{2, std::move(message)};
}

Result nothingAt(const std::string& selector) {
    return failed("expected " + selector + " to select something, got nothing");
}

// The messages of the number checks.
std::string notANumber(const std::string& word) {
    return "'" + word + "' is not a number";
}
std::string outOfRange(const std::string& word, const std::string& what, const std::string& range) {
    return "'" + word + "' is out of range for " + what + " (" + range + ")";
}

// Returns nothing when word `i` is accepted, otherwise the message. The parse is tested before the
// range, so `abc` is reported as not a number and an oversized number as out of range.
Check numberWithin(const Args& a, std::size_t i, double lo, double hi, const std::string& what,
                   const std::string& range) {
    if (!a.number(i)) return notANumber(a[i]);
    if (!a.within(i, lo, hi)) return outOfRange(a[i], what, range);
    return std::nullopt;
}

// The same two steps for whole numbers. A word that parses as a number but is refused by whole()
// gets the range message, which is why the range texts say "a whole number".
Check wholeWithin(const Args& a, std::size_t i, long long lo, long long hi, const std::string& what,
                  const std::string& range) {
    if (!a.number(i)) return notANumber(a[i]);
    if (!a.whole(i, lo, hi)) return outOfRange(a[i], what, range);
    return std::nullopt;
}

// These texts spell out the limits by hand. They go with kMaxScenarioFrames, kMaxScenarioSeconds
// and the INT_MIN and INT_MAX bounds passed beside them, so a changed limit needs its text changed
// too.
const std::string kFramesRange = "a whole number from 0 to 10000000";
const std::string kSecondsRange = "0 to 166666 seconds";
const std::string kIntRange = "a whole number from -2147483648 to 2147483647";

Check checkBool(const std::string& word) {
    if (word != "true" && word != "false") return "expected true or false";
    return std::nullopt;
}

// Every word but `true` counts as false here, so checkBool has to accept the word first.
bool isTrue(const std::string& word) {
    return word == "true";
}

// Splits at the last dot, so `a.b.c` gives selector `a.b` and member `c`. A missing dot, a leading
// one or a trailing one returns the message and leaves both outputs untouched. call() and
// fieldAt() ignore that message: they count on checkMember having passed the word.
std::optional<std::string> splitMember(const std::string& text, std::string& selector, std::string& member) {
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return "expected SELECTOR.NAME";
    selector = text.substr(0, dot);
    member = text.substr(dot + 1);
    return std::nullopt;
}

// Shared by `call`, `set` and `expect field`, whose first word is SELECTOR.NAME. It has the
// registry to go by but no world, so whether the selector finds an object is settled when the
// command runs.
Check checkMember(const Ctx& ctx, const Args& a) {
    return memberFault(ctx.registry(), a[0]);
}

// A word that must say something: a log line, a label, a URL.
Check checkText(const Args& a, std::size_t i, const std::string& what) {
    if (a[i].empty()) return "expected " + what + ", got an empty word";
    return std::nullopt;
}

// Strings come out without JSON quotes, so a mismatch message shows the value in the same form as
// the word the scenario wrote.
std::string show(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// "1.5~0.1" → value and tolerance.
bool parseTolerant(const std::string& s, double& value, double& tol, double defaultTol) {
    // Set before any return, so a word without `~` keeps the caller's default. `true` and `false`
    // read as 1 and 0 with that default tolerance.
    tol = defaultTol;
    if (s == "true" || s == "false") {
        value = s == "true" ? 1 : 0;
        return true;
    }
    const auto tilde = s.find('~');
    // Wrapping the pieces in Args reuses its number parsing: `1.5~0.1` becomes the two words `1.5`
    // and `0.1`. Only the first `~` splits, so a second one stays in the tolerance text.
    const Args parts(tilde == std::string::npos
                         ? std::vector<std::string>{s}
                         : std::vector<std::string>{s.substr(0, tilde), s.substr(tilde + 1)});
    // The size is tested before word 1 is looked at, since a plain number has just one part. On
    // false, `value` may be unset and must not be used.
    if (!parts.number(0) || (parts.size() > 1 && !parts.within(1, 0, DBL_MAX))) return false;
    value = *parts.number(0);
    if (parts.size() > 1) tol = *parts.number(1);
    return true;
}

// Resolves references written in `set` with the scenario's selectors.
class SelectorContext : public engine::LoadContext {
  public:
    // Keeps a reference to the scenario context, which must outlive this object; set() makes one
    // on the stack for a single field.
    explicit SelectorContext(ScenarioContext& ctx) : LoadContext(ctx.registry()), ctx_(ctx) {}
    // Passes on just the object of the resolved target and drops any component the selector
    // picked. Null means that nothing was selected.
    engine::SceneObject* resolveObject(std::string_view ref) override {
        auto t = ctx_.resolve(std::string(ref));
        return t ? t->object : nullptr;
    }
    bool assetExists(std::string_view kind, std::string_view name) override {
        return ctx_.world().assets().exists(kind, name);
    }

  private:
    ScenarioContext& ctx_;
};

// ---- commands ----

Check checkAppId(const Ctx&, const Args& a) {
    // The parameter is unsigned char so that bytes of 0x80 and up compare as large values. As
    // signed chars they would be negative, count as `<= ' '`, and make a non-ASCII identifier look
    // blank.
    const bool blank =
        std::any_of(a[0].begin(), a[0].end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    if (a[0].empty() || blank) return "app-id takes an identifier such as com.mission120.game";
    return std::nullopt;
}

Result appId(ScenarioContext& ctx, const Args& a) {
    ctx.world().app().setIdentifier(a[0]);
    return std::nullopt;
}

Check checkPlatform(const Ctx&, const Args& a) {
    if (a[0] != "android" && a[0] != "ios" && a[0] != "other") return "platform is android, ios or other";
    return std::nullopt;
}

Result platform(ScenarioContext& ctx, const Args& a) {
    // The last case takes every remaining word, which after checkPlatform can only be `other`.
    ctx.world().app().setPlatform(a[0] == "android" ? engine::RuntimePlatform::Android
                                  : a[0] == "ios"   ? engine::RuntimePlatform::IPhonePlayer
                                                    : engine::RuntimePlatform::Other);
    return std::nullopt;
}

Check checkDev(const Ctx&, const Args& a) {
    if (a[0] != "on" && a[0] != "off") return "dev is on or off";
    return std::nullopt;
}

Result dev(ScenarioContext& ctx, const Args& a) {
    ctx.world().app().setDevelopment(a[0] == "on");
    return std::nullopt;
}

// The settings the command line gives: --promo-feed, --cross-promotion, and the headless stand-in for
// a machine that cannot open links.
Check checkSetting(const Ctx&, const Args& a) {
    // Each known name has its own rule for the value, and a name that matches none falls through
    // to the message at the end. setting() stores whatever pair it gets, so a new setting needs a
    // branch here before a scenario can use it.
    if (a[0] == engine::kOpenLinksSetting) {
        if (a[1] != "fail" && a[1] != "open") return "setting open-links takes fail or open";
        return std::nullopt;
    }
    if (a[0] == promo_feed::kFeedSetting) {
        if (auto f = checkText(a, 1, "a base URL")) return f;
        // ${http} is the loopback server's base, known once `serve` has run.
        std::string base = a[1];
        if (const auto at = base.find("${http}"); at != std::string::npos)
            base.replace(at, 7, "http://127.0.0.1");
        // baseRefusal answers with the reason for refusing, so an empty string means the base is
        // accepted.
        if (std::string why = promo_feed::baseRefusal(base); !why.empty())
            return "setting promo-feed takes an http, https or file base URL (" + why + ")";
        return std::nullopt;
    }
    if (a[0] == promo_feed::kEnabledSetting) {
        if (a[1] != "on" && a[1] != "off") return "setting cross-promotion takes on or off";
        return std::nullopt;
    }
    return "unknown setting '" + a[0] + "' (open-links, promo-feed, cross-promotion)";
}

Result setting(ScenarioContext& ctx, const Args& a) {
    ctx.world().app().setSetting(a[0], a[1]);
    return std::nullopt;
}

Check checkSeed(const Ctx&, const Args& a) {
    return wholeWithin(a, 0, 0, UINT32_MAX, "seed", "a whole number from 0 to 4294967295");
}

Result seed(ScenarioContext& ctx, const Args& a) {
    // The optional is dereferenced without a test because checkSeed used the same bounds. These
    // also make the cast to 32 bits exact; the two places must change together.
    ctx.world().random().seed(static_cast<std::uint32_t>(*a.whole(0, 0, UINT32_MAX)));
    return std::nullopt;
}

Check checkPrefs(const Ctx&, const Args& a) {
    if (auto f = checkText(a, 0, "a KEY")) return f;
    return wholeWithin(a, 1, INT_MIN, INT_MAX, "prefs", kIntRange);
}

Result prefs(ScenarioContext& ctx, const Args& a) {
    // checkPrefs has already applied these bounds, so the optional holds a value and the cast to
    // int loses nothing.
    ctx.world().store().setInt(a[0], static_cast<int>(*a.whole(1, INT_MIN, INT_MAX)));
    ctx.world().store().flush();
    return std::nullopt;
}

Result prefsClear(ScenarioContext& ctx, const Args&) {
    ctx.world().store().deleteAll();
    ctx.world().store().flush();
    return std::nullopt;
}

// With no word there is nothing to check here; start() then picks the scene and reports an empty
// build itself.
Check checkStart(const Ctx& ctx, const Args& a) {
    if (a.empty() || ctx.sceneExists(a[0])) return std::nullopt;
    // Only the wording depends on this test: a word with a slash or ending in `.json` was meant as
    // a file, so `levels/a` is reported as a missing file and `a` as a missing build scene.
    if (a[0].find('/') != std::string::npos || a[0].ends_with(".json")) return "no scene file " + a[0];
    return "no scene named '" + a[0] + "' in the build";
}

// Loads at once through loadSceneNow and can therefore report failure, whereas `load` merely
// queues a request. Without a word it takes the first build scene, after testing the list, because
// front() on an empty one is undefined.
Result start(ScenarioContext& ctx, const Args& a) {
    engine::World& world = ctx.world();
    std::string scene;
    if (!a.empty())
        scene = a[0];
    else if (!world.buildScenes().empty())
        scene = world.buildScenes().front();
    else
        return failed("there is no scene in the build to start");
    if (!world.loadSceneNow(scene)) return failed("cannot start scene '" + scene + "'");
    return std::nullopt;
}

// Any name: a name the build does not list is the game's to refuse, with its error line.
Check checkLoad(const Ctx&, const Args& a) {
    return checkText(a, 0, "a scene's name");
}

// Nothing is returned about the outcome: the request is applied later, so a scenario has to run
// frames and then use `expect scene` or `expect log` to see it.
Result load(ScenarioContext& ctx, const Args& a) {
    ctx.world().loadScene(a[0]);
    return std::nullopt;
}

Check checkFrames(const Ctx&, const Args& a) {
    return wholeWithin(a, 0, 0, kMaxScenarioFrames, "frames", kFramesRange);
}

Result frames(ScenarioContext& ctx, const Args& a) {
    ctx.runFrames(*a.whole(0, 0, kMaxScenarioFrames));
    return std::nullopt;
}

// Rounds up, so a part of a frame costs a whole one: a quotient of 2.5 gives 3 frames. Taking off
// 1e-6 first keeps rounding noise from adding a frame: 60.0000000001 still gives 60. Zero seconds
// gives 0 frames.
long long framesFor(double seconds) {
    return static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-6));
}

Check checkAdvance(const Ctx&, const Args& a) {
    return numberWithin(a, 0, 0, kMaxScenarioSeconds, "advance", kSecondsRange);
}

Result advance(ScenarioContext& ctx, const Args& a) {
    // checkAdvance has bounded the seconds, which keeps the frame count well inside long long.
    ctx.runFrames(framesFor(*a.number(0)));
    return std::nullopt;
}

Check checkUntilLog(const Ctx&, const Args& a) {
    if (auto f = checkText(a, 0, "the TEXT of a log line")) return f;
    // SECONDS is optional; untilLog() fills in 60 when it is left out.
    if (a.size() < 2) return std::nullopt;
    return numberWithin(a, 1, 0, kMaxScenarioSeconds, "until-log", kSecondsRange);
}

// Hands runFramesUntil a condition, a frame limit and the message for running out of frames, and
// itself reports no failure. The condition reads the log cursor without moving it, so the line it
// finds can still be matched by a following `expect log`.
Result untilLog(ScenarioContext& ctx, const Args& a) {
    const double limit = a.size() > 1 ? *a.number(1) : 60.0;
    const long long maxFrames = static_cast<long long>(std::ceil(limit / kFrameSeconds));
    char buf[64];
    // `%g` prints the limit without trailing zeros: 60 shows as `60` and 2.5 as `2.5`.
    std::snprintf(buf, sizeof buf, "%g", limit);
    // Checked before each frame, from the line after the last matched `expect log` on.
    const std::string text = a[0];
    // `text` is captured by value, so the condition does not depend on this function's locals;
    // `ctx` is captured by reference and must outlive it.
    ctx.runFramesUntil(
        [&ctx, text] {
            // The lines are fetched again on each call because the frames run in between may have
            // added some.
            const auto& lines = ctx.log().lines();
            for (std::size_t i = ctx.logCursor(); i < lines.size(); ++i)
                if (lines[i].text == text) return true;
            return false;
        },
        maxFrames, "expected log \"" + text + "\" within " + buf + " s, got none");
    return std::nullopt;
}

// A handler's number: finite, or true/false; a whole-number handler takes only whole 32-bit numbers.
std::optional<double> callArgument(const Args& a) {
    // Nothing is returned both for a missing argument and for one that is not a number. checkCall
    // tells the two apart by the word count, so by the time call() runs, an empty result means a
    // call without an argument.
    if (a.size() < 2) return std::nullopt;
    if (a[1] == "true") return 1.0;
    if (a[1] == "false") return 0.0;
    return a.number(1);
}

// Settles just that the argument is a number. Whether it suits the handler depends on the
// component found at run time, so argumentFits is asked from call().
Check checkCall(const Ctx& ctx, const Args& a) {
    if (auto f = checkMember(ctx, a)) return f;
    if (a.size() > 1 && !callArgument(a)) return notANumber(a[1]);
    return std::nullopt;
}

// Whether `arg` fits the handler's or routine's argument kind.
Check argumentFits(engine::ArgKind kind, double arg, const std::string& word) {
    // Comparing with floor() refuses fractions: 2 passes and 2.5 does not. The limits are tested
    // on the double, before anything narrows it to an int.
    if (kind == engine::ArgKind::Int && (arg != std::floor(arg) || arg < INT_MIN || arg > INT_MAX))
        return outOfRange(word, "a whole-number argument", kIntRange);
    if (kind == engine::ArgKind::Float && std::abs(arg) > kFloatMax)
        return outOfRange(word, "a float argument", "at most 3.4e38 either way");
    // `true` and `false` have become 1 and 0 by now, so the words and the digits are accepted
    // alike. Argument kinds not named in these tests pass unchecked.
    if (kind == engine::ArgKind::Bool && arg != 0 && arg != 1)
        return outOfRange(word, "a bool argument", "0 or 1");
    return std::nullopt;
}

// Resolves the object, then offers the name to its components until one takes it. A bad argument
// ends the search with status 2; a name that no component takes gives status 1.
Result call(ScenarioContext& ctx, const Args& a) {
    std::string selector, name;
    splitMember(a[0], selector, name);
    auto t = ctx.resolve(selector);
    if (!t) return nothingAt(selector);
    const std::optional<double> arg = callArgument(a);
    std::optional<ScenarioFailure> refused;
    // True means that the search is over, not that the call succeeded: a refused argument also
    // returns true and leaves its message in `refused`.
    auto tryCall = [&](engine::Component* c) {
        if (!c || !c->typeInfo()) return false;
        const engine::HandlerInfo* handler = c->typeInfo()->handler(name);
        // A handler wins over a routine of the same name. A routine counts only on a Behaviour,
        // the type that startRoutine is called on; on other components the name is passed over.
        const engine::RoutineInfo* routine = handler ? nullptr : c->typeInfo()->routine(name);
        auto* behaviour = dynamic_cast<engine::Behaviour*>(c);
        if (!handler && !(routine && behaviour)) return false;
        // The argument is judged before the call is made, so a refused one changes nothing in the
        // game. A call without an argument skips this test.
        if (arg)
            if (auto message = argumentFits(handler ? handler->arg : routine->arg, *arg, a[1])) {
                refused = wrong(*message);
                return true;
            }
        // When callHandler returns false, the search goes on with the next component.
        if (handler) return ctx.world().callHandler(*c, name, arg);
        return behaviour->startRoutine(name, arg);
    };
    // The component the selector picked goes first, so it has priority over others on the object
    // with the same name. It may be null, which tryCall answers with false, and then the
    // components are tried in their stored order.
    bool called = tryCall(t->component);
    if (!called)
        for (const auto& c : t->object->components())
            if ((called = tryCall(c.get()))) break;
    // Tested before `called`, which is also true after a refusal; in the other order a bad
    // argument would pass as a completed call.
    if (refused) return refused;
    if (!called) return failed("expected a handler '" + name + "' on " + selector + ", got none");
    return std::nullopt;
}

// The component and registered field that SELECTOR.FIELD names.
Result fieldAt(ScenarioContext& ctx, const std::string& member, engine::Component*& owner,
               const engine::FieldInfo*& field) {
    std::string selector, name;
    splitMember(member, selector, name);
    auto t = ctx.resolve(selector);
    if (!t) return nothingAt(selector);
    // `owner` and `field` may be used only when this function returns no failure; callers start
    // both at null and leave on any failure.
    owner = componentWithField(*t, name, field);
    if (!owner) return failed("expected a field '" + name + "' on " + selector + ", got none");
    return std::nullopt;
}

// Turns the word into JSON, lets the field's own read() store it, and then tells the component
// that its fields changed.
Result set(ScenarioContext& ctx, const Args& a) {
    engine::Component* owner = nullptr;
    const engine::FieldInfo* field = nullptr;
    if (auto f = fieldAt(ctx, a[0], owner, field)) return f;
    // The field decides how the word is read. Text fields take it as it stands, so `12` and `true`
    // stay strings. For references `none` becomes null and other words stay selectors for the load
    // context, except that lists of references are parsed as JSON like the remaining kinds.
    Json value;
    if (field->kind == "string")
        value = a[1];
    else if (a[1] == "none" && field->isReference)
        value = nullptr;
    else if (field->isReference && field->kind != "list")
        value = a[1];
    else {
        // Numbers, booleans and lists parse as JSON: `1.5` gives a number and `[1,2]` an array.
        // The out_of_range handler must come first, since that type derives from Json::exception
        // and the general handler would turn the number into a string.
        try {
            value = Json::parse(a[1]);
        } catch (const Json::out_of_range&) {
            // A number beyond a double: the field's codec refuses it as out of range.
            value = a[1].front() == '-' ? -HUGE_VAL : HUGE_VAL;
        } catch (const Json::exception&) {
            // A bare enum name is not valid JSON, so it arrives here and is passed to the field as
            // a string.
            value = a[1];
        }
    }
    SelectorContext load(ctx);
    // read() returns nothing here; its errors are collected in `load`, so failed() has to be asked
    // before the change is announced.
    field->read(owner, value, load);
    if (load.failed()) return wrong("cannot set " + a[0] + ": " + load.error());
    // Reached only when the read succeeded, so the component is not notified about a refused
    // value.
    owner->fieldsChanged();
    return std::nullopt;
}

// The word count picks the form: three words need `at` in the middle and four need numbers. Two
// words fit neither form, but the table's range of 2 to 4 lets them in, so they are turned away
// here. As `at` is no number, it cannot pass in the four-word form.
Check checkPlace(const Ctx& ctx, const Args& a) {
    if (a.size() == 2 || (a.size() == 3 && a[1] != "at"))
        return "place takes SELECTOR at SELECTOR or SELECTOR X Y Z";
    if (auto f = selectorFault(ctx.registry(), a[0])) return f;
    if (a.size() == 3) return selectorFault(ctx.registry(), a[2]);
    if (a.size() == 4)
        for (std::size_t i = 1; i <= 3; ++i)
            if (auto f =
                    numberWithin(a, i, -kFloatMax, kFloatMax, "a coordinate", "at most 3.4e38 either way"))
                return f;
    return std::nullopt;
}

// Both objects are looked up before anything moves, so a missing destination leaves the first one
// where it was. The `at` form copies rotation as well; the X Y Z form keeps the object's own.
Result place(ScenarioContext& ctx, const Args& a) {
    auto t = ctx.resolve(a[0]);
    if (!t) return nothingAt(a[0]);
    auto& tr = t->object->transform();
    // Enough to tell the forms apart without counting words, because checkPlace lets `at` through
    // only in the three-word form.
    if (a[1] == "at") {
        auto dest = ctx.resolve(a[2]);
        if (!dest) return nothingAt(a[2]);
        tr.setPosition(dest->object->transform().position());
        tr.setRotation(dest->object->transform().rotation());
        return std::nullopt;
    }
    // The casts fit because checkPlace kept each coordinate within the float range.
    tr.setPosition(engine::Vec3(static_cast<float>(*a.number(1)), static_cast<float>(*a.number(2)),
                                static_cast<float>(*a.number(3))));
    return std::nullopt;
}

Check checkGuiSelect(const Ctx&, const Args& a) {
    return checkText(a, 0, "a toolbar's LABEL");
}

// In a world without the headless GUI module this does nothing and still reports no failure.
Result guiSelect(ScenarioContext& ctx, const Args& a) {
    if (auto* gui = ctx.world().module<HeadlessGuiModule>()) gui->gui().select(a[0]);
    return std::nullopt;
}

// ---- expectations ----

Check checkLogText(const Ctx&, const Args& a) {
    return checkText(a, 0, "the TEXT of a log line");
}

// Searches from the cursor and, on a match, moves it past that line, so successive expectations
// must name lines in log order. With lines A, B, C and the cursor at 0, matching B moves it to 2,
// and A can no longer be found. A failed search leaves the cursor alone.
Result expectLog(ScenarioContext& ctx, const Args& a, bool starts) {
    const auto& lines = ctx.log().lines();
    for (std::size_t i = ctx.logCursor(); i < lines.size(); ++i)
        if (starts ? lines[i].text.rfind(a[0], 0) == 0 : lines[i].text == a[0]) {
            ctx.logCursor() = i + 1;
            return std::nullopt;
        }
    // The last line is quoted only if it lies at or after the cursor; otherwise the message says
    // that there is no new line, rather than showing one already passed.
    const std::string last = lines.empty() ? "no log line" : "last \"" + lines.back().text + "\"";
    return failed("expected log " + std::string(starts ? "starting " : "") + "\"" + a[0] + "\", got " +
                  (lines.size() > ctx.logCursor() ? last : "no new log line"));
}

// Looks at the same stretch of log as expectLog, for whole-line matches, and leaves the cursor in
// place. It covers what has been written so far, so the frames that might write the line must run
// first.
Result expectNoLog(ScenarioContext& ctx, const Args& a) {
    const auto& lines = ctx.log().lines();
    for (std::size_t i = ctx.logCursor(); i < lines.size(); ++i)
        if (lines[i].text == a[0]) return failed("expected no log \"" + a[0] + "\", got it");
    return std::nullopt;
}

// A scene started from a file takes the file's name, so any name may come; a path never does.
Check checkSceneName(const Ctx&, const Args& a) {
    if (a[0].empty() || a[0].find('/') != std::string::npos || a[0].ends_with(".json"))
        return "expect scene takes a scene's name (GamePlay, or a scene file's name without .json), got " +
               a[0];
    return std::nullopt;
}

Result expectScene(ScenarioContext& ctx, const Args& a) {
    if (ctx.world().sceneName() != a[0])
        return failed("expected scene " + a[0] + ", got " + ctx.world().sceneName());
    return std::nullopt;
}

Check checkActive(const Ctx& ctx, const Args& a) {
    if (auto f = selectorFault(ctx.registry(), a[0])) return f;
    return checkBool(a[1]);
}

// A selector that finds nothing counts as inactive, so `false` passes for an object that does not
// exist. With `true` that case gets its own message, to set a missing object apart from a disabled
// one.
Result expectActive(ScenarioContext& ctx, const Args& a) {
    const bool want = isTrue(a[1]);
    auto t = ctx.resolve(a[0]);
    const bool got = t && t->object->activeInHierarchy();
    if (!t && want) return failed("expected " + a[0] + " active, got nothing selected");
    if (got != want)
        return failed("expected " + a[0] + " active " + a[1] + ", got " + (got ? "true" : "false"));
    return std::nullopt;
}

// A last word of `~` plus at least one character is taken off as the tolerance, and the form is
// judged by what is left. `box 1 _ 3 ~0.5` has five words and leaves four, the coordinate form;
// `box at door` has three.
Check checkPosition(const Ctx& ctx, const Args& a) {
    if (auto f = selectorFault(ctx.registry(), a[0])) return f;
    std::size_t end = a.size();
    if (a.back().size() > 1 && a.back()[0] == '~') {
        const Args tol({a.back().substr(1)});
        if (!tol.within(0, 0, DBL_MAX)) return "bad tolerance " + a.back();
        --end;
    }
    if (end == 3 && a[1] == "at") return selectorFault(ctx.registry(), a[2]);
    if (end != 4) return "expect position takes SELECTOR X Y Z [~TOL] or SELECTOR at SELECTOR [~TOL]";
    for (std::size_t i = 1; i <= 3; ++i)
        if (a[i] != "_" && !a.number(i)) return notANumber(a[i]);
    return std::nullopt;
}

// Repeats the word counting of checkPosition and relies on it: the tolerance and the coordinates
// are dereferenced without a test, and three remaining words can only mean the `at` form.
Result expectPosition(ScenarioContext& ctx, const Args& a) {
    auto t = ctx.resolve(a[0]);
    if (!t) return nothingAt(a[0]);
    const engine::Vec3 got = t->object->transform().position();
    double tol = 0.01;
    std::size_t end = a.size();
    if (a.back().size() > 1 && a.back()[0] == '~') {
        tol = *Args({a.back().substr(1)}).number(0);
        --end;
    }
    engine::Vec3 want;
    bool use[3] = {true, true, true};
    if (end == 3) {
        auto other = ctx.resolve(a[2]);
        if (!other) return nothingAt(a[2]);
        want = other->object->transform().position();
    } else {
        for (int i = 0; i < 3; ++i) {
            if (a[1 + i] == "_")
                use[i] = false;
            else
                want[i] = static_cast<float>(*a.number(1 + i));
        }
    }
    // Each axis is compared by itself, so the tolerance is a box and not a distance: with 0.01, an
    // object off by 0.009 on all three axes passes. The first axis that is too far off ends the
    // test.
    for (int i = 0; i < 3; ++i)
        if (use[i] && std::abs(got[i] - want[i]) > tol) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "expected position of %s (%g, %g, %g), got (%g, %g, %g)",
                          a[0].c_str(), want.x, want.y, want.z, got.x, got.y, got.z);
            return failed(buf);
        }
    return std::nullopt;
}

// The value as written by the field chooses the comparison: reference, number, boolean, string,
// then any other JSON. The expected word can be judged only here, once the field's type is known,
// which is why a bad one gives status 2.
Result expectField(ScenarioContext& ctx, const Args& a) {
    engine::Component* owner = nullptr;
    const engine::FieldInfo* field = nullptr;
    if (auto f = fieldAt(ctx, a[0], owner, field)) return f;
    const Json got = field->write(owner);
    const std::string& wantText = a[1];
    auto mismatch = [&] { return failed("expected " + a[0] + " " + wantText + ", got " + show(got)); };
    // A single reference is compared by hierarchy path: the expected selector is resolved and its
    // object's path must equal the one written. Lists of references are arrays and go on to the
    // JSON comparison below.
    if (field->isReference && !got.is_array()) {
        if (wantText == "none") return got.is_null() ? std::nullopt : Result(mismatch());
        auto other = ctx.resolve(wantText);
        if (!other) return nothingAt(wantText);
        // Null is tested first because reading a string from a null JSON value throws.
        if (got.is_null() || got.get<std::string>() != other->object->path()) return mismatch();
        return std::nullopt;
    }
    if (got.is_number()) {
        double want, tol;
        // The default of 1e-4 absorbs float rounding, since a float holding 0.1 widens to about
        // 0.1000000015. A written tolerance replaces it: `5~2` accepts 3 to 7.
        if (!parseTolerant(wantText, want, tol, 1e-4)) return wrong(notANumber(wantText));
        if (std::abs(got.get<double>() - want) > tol) return mismatch();
        return std::nullopt;
    }
    if (got.is_boolean()) {
        if (checkBool(wantText)) return wrong("expected true or false");
        if (got.get<bool>() != isTrue(wantText)) return mismatch();
        return std::nullopt;
    }
    if (got.is_string()) {
        if (got.get<std::string>() != wantText) return mismatch();
        return std::nullopt;
    }
    Json want;
    // Arrays, objects and null remain. A word that is not JSON cannot equal any of them, so it
    // counts as a mismatch and not as a bad word.
    try {
        want = Json::parse(wantText);
    } catch (const Json::exception&) {
        return mismatch();
    }
    // Numbers directly inside the array get the 1e-4 tolerance; other elements, nested arrays
    // included, must be equal. Arrays of different length skip this block and fail the plain
    // comparison after it.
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

Check checkExpectPrefs(const Ctx&, const Args& a) {
    if (auto f = checkText(a, 0, "a KEY")) return f;
    if (a[1] == "none") return std::nullopt;
    return wholeWithin(a, 1, INT_MIN, INT_MAX, "expect prefs", kIntRange);
}

// The key's presence is asked separately from its value, so a missing key is reported as `none`
// and not as whatever number getInt would give for it.
Result expectPrefs(ScenarioContext& ctx, const Args& a) {
    auto& store = ctx.world().store();
    if (a[1] == "none") {
        if (store.hasKey(a[0]))
            return failed("expected no prefs " + a[0] + ", got " + std::to_string(store.getInt(a[0])));
        return std::nullopt;
    }
    const int want = static_cast<int>(*a.whole(1, INT_MIN, INT_MAX));
    if (!store.hasKey(a[0])) return failed("expected prefs " + a[0] + " " + a[1] + ", got none");
    if (store.getInt(a[0]) != want)
        return failed("expected prefs " + a[0] + " " + a[1] + ", got " + std::to_string(store.getInt(a[0])));
    return std::nullopt;
}

Check checkTimescale(const Ctx&, const Args& a) {
    return numberWithin(a, 0, 0, kFloatMax, "timescale", "0 or more");
}

Result expectTimescale(ScenarioContext& ctx, const Args& a) {
    if (std::abs(ctx.world().time().scale() - *a.number(0)) > 1e-4)
        return failed("expected timescale " + a[0] + ", got " + std::to_string(ctx.world().time().scale()));
    return std::nullopt;
}

Result expectAudioPaused(ScenarioContext& ctx, const Args& a) {
    const bool got = ctx.world().audio().paused();
    if (got != isTrue(a[0]))
        return failed("expected audio-paused " + a[0] + ", got " + (got ? "true" : "false"));
    return std::nullopt;
}

Check checkUrl(const Ctx&, const Args& a) {
    return checkText(a, 0, "a URL");
}

// Compares with the last URL opened, so an earlier one no longer matches after another is opened.
// The list is tested for being empty first, because back() on an empty vector is undefined.
Result expectOpened(ScenarioContext& ctx, const Args& a) {
    const auto& opened = ctx.world().app().openedURLs();
    const std::string got = opened.empty() ? "nothing" : "\"" + opened.back() + "\"";
    if (opened.empty() || opened.back() != a[0])
        return failed("expected opened \"" + a[0] + "\", got " + got);
    return std::nullopt;
}

Result expectQuit(ScenarioContext& ctx, const Args& a) {
    const bool got = ctx.world().app().quitRequested();
    if (got != isTrue(a[0])) return failed("expected quit " + a[0] + ", got " + (got ? "true" : "false"));
    return std::nullopt;
}

}  // namespace

// A row holds the name, the least and most words after it, the help lines, the check and the run
// function. Checks read words up to the minimum without testing the count, and run functions
// dereference numbers that the check accepted, so a row's limits, check and run function must be
// changed together.
void addCoreCommands(std::vector<ScenarioCommand>& all) {
    // Builds a check for a true/false word at position `i`. The inner lambda copies `i`, as it
    // outlives the call that made it.
    auto flag = [](std::size_t i) { return [i](const Ctx&, const Args& a) { return checkBool(a[i]); }; };
    all.push_back({"app-id",
                   1,
                   1,
                   {{"app-id ID", "the running application's identifier and platform (before `start`)"}},
                   checkAppId,
                   appId});
    // The empty help text goes with the row above, which describes identifier and platform
    // together. `prefs-clear` and `expect audio-paused` lean on the row before them in the same
    // way, so these pairs must stay adjacent.
    all.push_back({"platform", 1, 1, {{"platform android|ios|other", ""}}, checkPlatform, platform});
    all.push_back(
        {"dev",
         1,
         1,
         {{"dev on|off", "a development run or not, as `--dev` makes one (the time-scale keys 7, 8, 9, 0)"}},
         checkDev,
         dev});
    all.push_back(
        {"setting",
         2,
         2,
         {{"setting NAME VALUE",
           "set an application setting as the command line does: `promo-feed URL` is `--promo-feed "
           "URL`, `cross-promotion off` is `--cross-promotion off`; `open-links fail` leaves the game "
           "nothing to open links with (`open`, the default, opens them)"}},
         checkSetting,
         setting});
    all.push_back({"seed", 1, 1, {{"seed N", "seed the game's random numbers"}}, checkSeed, seed});
    all.push_back({"prefs",
                   2,
                   2,
                   {{"prefs KEY INT",
                     "write a key into the store / delete every key (what the game already loaded from the "
                     "store keeps its values)"}},
                   checkPrefs,
                   prefs});
    // No words are accepted, so there is nothing to check and the check is null.
    all.push_back({"prefs-clear", 0, 0, {{"prefs-clear", ""}}, nullptr, prefsClear});
    all.push_back({"start",
                   0,
                   1,
                   {{"start [SCENE]",
                     "load the first scene of the build order, or SCENE by name, or a scene file by path "
                     "(`${dir}/x.json`); creation hooks run, no frame yet"}},
                   checkStart,
                   start});
    all.push_back(
        {"load",
         1,
         1,
         {{"load SCENE", "request a scene load as the game would (applied at the end of the next frame)"}},
         checkLoad,
         load});
    all.push_back({"frames", 1, 1, {{"frames N", "run N frames"}}, checkFrames, frames});
    all.push_back({"advance",
                   1,
                   1,
                   {{"advance SECONDS", "run frames until that much unscaled time has passed"}},
                   checkAdvance,
                   advance});
    all.push_back({"until-log",
                   1,
                   2,
                   {{"until-log \"TEXT\" [SECONDS]",
                     "run frames until a log line equal to TEXT appears; fail after SECONDS (60)"}},
                   checkUntilLog,
                   untilLog});
    all.push_back(
        {"call",
         1,
         2,
         {{"call SELECTOR.NAME [NUMBER]",
           "call a registered handler or operation of a behaviour, with no argument or one argument "
           "(a number; 0/1 or `true`/`false` for a bool)"}},
         checkCall,
         call});
    // Only the member is checked beforehand; VALUE is judged by the field's own read when the
    // command runs.
    all.push_back({"set",
                   2,
                   2,
                   {{"set SELECTOR.FIELD VALUE",
                     "set a registered field (numbers, `true`/`false`, strings, enum names, selectors)"}},
                   checkMember,
                   set});
    all.push_back({"place",
                   2,
                   4,
                   {{"place SELECTOR at SELECTOR",
                     "move an object (and its body) onto another object's world position and rotation"},
                    {"place SELECTOR X Y Z", "move an object to a world position"}},
                   checkPlace,
                   place});
    all.push_back(
        {"gui-select",
         1,
         1,
         {{"gui-select \"LABEL\"", "the next GUI pass's toolbar holding LABEL returns that button"}},
         checkGuiSelect,
         guiSelect});
    // The lambda fixes the `starts` flag, so this row and the next share expectLog, and with it
    // one cursor.
    all.push_back({"expect log",
                   1,
                   1,
                   {{"expect log \"TEXT\"",
                     "a log line equal to TEXT was written after the previous matched "
                     "`expect log` line"}},
                   checkLogText,
                   [](ScenarioContext& c, const Args& a) { return expectLog(c, a, false); }});
    all.push_back({"expect log-starts",
                   1,
                   1,
                   {{"expect log-starts \"TEXT\"", "the same for a line that starts with TEXT"}},
                   checkLogText,
                   [](ScenarioContext& c, const Args& a) { return expectLog(c, a, true); }});
    all.push_back({"expect no-log",
                   1,
                   1,
                   {{"expect no-log \"TEXT\"", "no such line since the previous matched `expect log` line"}},
                   checkLogText,
                   expectNoLog});
    all.push_back({"expect scene",
                   1,
                   1,
                   {{"expect scene NAME", "the scene most recently loaded is NAME"}},
                   checkSceneName,
                   expectScene});
    all.push_back({"expect active",
                   2,
                   2,
                   {{"expect active SELECTOR true|false", "the object is (not) active in the hierarchy"}},
                   checkActive,
                   expectActive});
    // Five words are the longest form: selector, three coordinates and a tolerance. The minimum of
    // 2 is shorter than any valid form, which leaves the wording of that error to checkPosition.
    all.push_back({"expect position",
                   2,
                   5,
                   {{"expect position SELECTOR X Y Z [~TOL]",
                     "the object's world position is within TOL (default 0.01) of X Y Z; `_` skips a "
                     "coordinate; `at SELECTOR2` in place of X Y Z compares with another object's position"}},
                   checkPosition,
                   expectPosition});
    all.push_back({"expect field",
                   2,
                   2,
                   {{"expect field SELECTOR.FIELD VALUE",
                     "the field equals VALUE (floats within 1e-4, or `VALUE~TOL`)"}},
                   checkMember,
                   expectField});
    all.push_back({"expect prefs",
                   2,
                   2,
                   {{"expect prefs KEY INT", "the store holds INT under KEY / has no KEY"},
                    {"expect prefs KEY none", ""}},
                   checkExpectPrefs,
                   expectPrefs});
    all.push_back({"expect timescale",
                   1,
                   1,
                   {{"expect timescale VALUE", "the global time scale / audio pause"}},
                   checkTimescale,
                   expectTimescale});
    all.push_back(
        {"expect audio-paused", 1, 1, {{"expect audio-paused true|false", ""}}, flag(0), expectAudioPaused});
    all.push_back({"expect opened",
                   1,
                   1,
                   {{"expect opened \"URL\"", "the game asked to open URL (the last one opened)"}},
                   checkUrl,
                   expectOpened});
    all.push_back(
        {"expect quit", 1, 1, {{"expect quit true|false", "the game asked to quit"}}, flag(0), expectQuit});
}

}  // namespace app
