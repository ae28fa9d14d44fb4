/*
 * Plays small scripts against the test registry and the test scenes and checks what ScenarioRunner
 * reports: exit code 0 for a pass, 1 for a script that fails while running, 2 for one that is
 * refused as wrong. The tables and most single tests go through run(), which gives each script a
 * new runner and hands back its code and last message. The last two tests make their own runner,
 * because they look at the world or at the preferences file afterwards. Line numbers in the
 * expected messages count from 1 within the script.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include "platform/describe.h"
#include "support/test_types.h"

using testing_support::Recorder;

namespace {

const char* kContent = M120_TEST_DIR "/content";

// What a script came to. The message is a copy, so it can still be read once the runner that
// produced it is gone.
struct Outcome {
    int code;
    std::string message;
};

// Plays the script as "t.play", the name that opens each error message, in a runner with a world
// of its own, so nothing carries over from one call to the next.
Outcome run(const std::string& script, app::ScenarioRunner* keep = nullptr) {
    app::ScenarioOptions options;
    options.contentDir = kContent;
    if (keep) return {keep->runText(script, "t.play", M120_TEST_DIR), keep->lastMessage()};
    app::ScenarioRunner runner(testing_support::testRegistry(), options);
    const int code = runner.runText(script, "t.play", M120_TEST_DIR);
    return {code, runner.lastMessage()};
}

// A whole script with its expected end. The code tells the kinds of failure apart: 1 when an
// expectation, a selector or a scene start fails during the run, 2 when the script itself can't be
// accepted.
struct ScriptCase {
    const char* name;
    const char* script;
    int code;
    const char* message;  // empty: passes
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, ExitCodeAndMessage) {
    const Outcome r = run(GetParam().script);
    EXPECT_EQ(r.code, GetParam().code) << r.message;
    // Compared for passing scripts too: after a success the last message must be empty.
    EXPECT_EQ(r.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Scripts,
    ::testing::Values(
        ScriptCase{"Passes", "start First\nframes 2\nexpect field Recorder.label first\n", 0, ""},
        ScriptCase{"UnknownCommand", "start First\n\n# a comment\nfly away\n", 2,
                   "t.play:4: unknown command 'fly'"},
        ScriptCase{"ParseErrorsComeBeforeAnyRun", "start First\nexpect scene Nope\nframes many\n", 2,
                   "t.play:3: 'many' is not a number"},
        ScriptCase{"ServeFailBeforeServe", "serve-fail 500\n", 2, "t.play:1: serve-fail before serve"},
        ScriptCase{"UnterminatedQuote", "expect log \"half\n", 2, "t.play:1: unterminated quoted word"},
        ScriptCase{"WrongWordCount", "frames\n", 2, "t.play:1: wrong number of words for 'frames'"},
        ScriptCase{"UnknownExpectation", "expect colour red\n", 2, "t.play:1: unknown expectation 'colour'"},
        ScriptCase{"BadPlatform", "platform windows\n", 2, "t.play:1: platform is android, ios or other"},
        ScriptCase{"FailedExpectation", "start First\nexpect scene Second\n", 1,
                   "t.play:2: expected scene Second, got First"},
        ScriptCase{"UnresolvedSelector", "start First\ncall Test.Marker.ping\n", 1,
                   "t.play:2: expected Test.Marker to select something, got nothing"},
        ScriptCase{"MissingHandler", "start First\ncall Recorder.fly\n", 1,
                   "t.play:2: expected a handler 'fly' on Recorder, got none"},
        ScriptCase{"UntilLogTimesOut", "start First\nuntil-log \"never\" 0.5\n", 1,
                   "t.play:2: expected log \"never\" within 0.5 s, got none"},
        ScriptCase{"StartFails", "start Broken\n", 1, "t.play:1: cannot start scene 'Broken'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Words that no run could take are found when the script is read: the line after a frame is never run.
struct ReadCase {
    // A single bad line. The test puts it third, after a scene start and one frame.
    const char* name;
    const char* line;
    const char* message;  // after "t.play:3: "
};

class ReadTimeChecks : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTimeChecks, RefuseTheScriptBeforeAnythingRuns) {
    const Outcome r = run(std::string("start First\nframes 1\n") + GetParam().line + "\n");
    EXPECT_EQ(r.code, 2) << r.message;
    EXPECT_EQ(r.message, std::string("t.play:3: ") + GetParam().message);
}

// The rows go through the kinds of word that can be judged without a running world: settings,
// URLs, scene names, files and folders, empty words and the form of selectors. Types are looked up
// in the registry, so the misspelt Recordr is refused here with 2, while a registered type that
// merely selects nothing is left to the run. A message that lists the accepted words, as for an
// unknown setting, has to be updated here when that list grows.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadTimeChecks,
    ::testing::Values(
        ReadCase{"AppIdWithASpace", "app-id \"com example\"",
                 "app-id takes an identifier such as com.mission120.game"},
        ReadCase{"UnknownSetting", "setting colour red",
                 "unknown setting 'colour' (open-links, promo-feed, cross-promotion)"},
        ReadCase{"CrossPromotionNeitherWay", "setting cross-promotion maybe",
                 "setting cross-promotion takes on or off"},
        ReadCase{"PromoFeedOverFtp", "setting promo-feed ftp://feeds.example",
                 "setting promo-feed takes an http, https or file base URL (unsupported URL)"},
        ReadCase{"PromoFeedWithoutAHost", "setting promo-feed https://",
                 "setting promo-feed takes an http, https or file base URL (URL has no host)"},
        ReadCase{"OpenLinksNeitherWay", "setting open-links maybe", "setting open-links takes fail or open"},
        ReadCase{"PrefsWithoutAKey", "prefs \"\" 1", "expected a KEY, got an empty word"},
        ReadCase{"StartASceneNotInTheBuild", "start Nowhere", "no scene named 'Nowhere' in the build"},
        ReadCase{"StartAMissingFile", "start /no/such/scene.json", "no scene file /no/such/scene.json"},
        ReadCase{"LoadNothing", "load \"\"", "expected a scene's name, got an empty word"},
        ReadCase{"UntilNoText", "until-log \"\"", "expected the TEXT of a log line, got an empty word"},
        ReadCase{"GuiSelectNothing", "gui-select \"\"", "expected a toolbar's LABEL, got an empty word"},
        ReadCase{"ExpectEmptyLog", "expect log-starts \"\"",
                 "expected the TEXT of a log line, got an empty word"},
        ReadCase{"ExpectSceneOfAFile", "expect scene First.json",
                 "expect scene takes a scene's name (GamePlay, or a scene file's name without .json), got "
                 "First.json"},
        ReadCase{"ExpectOpenedNothing", "expect opened \"\"", "expected a URL, got an empty word"},
        ReadCase{"ClickAnUnregisteredType", "click Recordr", "no registered type starts Recordr"},
        ReadCase{"ClickAnEmptyTag", "click #", "expected #Tag, got #"},
        ReadCase{"TextOfAPathEndingInASlash", "expect text /Stage/ \"x\"",
                 "expected /Root/Child, got /Stage/"},
        ReadCase{"SetOnAnUnregisteredType", "set Recordr.label x", "no registered type starts Recordr"},
        ReadCase{"CallThroughABadIndex", "call Recorder.items[x].ping",
                 "expected field[INDEX] in Recorder.items[x], got items[x]"},
        ReadCase{"FieldAfterAnEmptyName", "expect field Recorder..label x",
                 "expected a field name after each dot of Recorder."},
        ReadCase{"ActiveOfAnUnregisteredType", "expect active Nope false", "no registered type starts Nope"},
        ReadCase{"PositionAtNothing", "expect position /Stage at Nope", "no registered type starts Nope"},
        ReadCase{"PlaceOntoNothing", "place /Stage at Nope", "no registered type starts Nope"},
        ReadCase{"EnabledOfAnUnknownKind", "expect enabled /Stage Rocket true",
                 "expected renderer, collider or a registered type, got Rocket"},
        ReadCase{"AxisOfAnUnregisteredType", "axis @Nope.steer 1", "no registered type starts Nope"},
        ReadCase{"ServeAMissingFolder", "serve /no/such/folder", "serve: no folder /no/such/folder"},
        ReadCase{"AdsInitLater", "ads init later", "ads init takes auto or manual"},
        ReadCase{"AdsWithoutACommand", "ads", "wrong number of words for 'ads'"},
        ReadCase{"AdsCompleteInitWithAWord", "ads complete-init now",
                 "wrong number of words for 'ads complete-init'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets a field of each kind and reads it back in the form a script writes it: text in quotes, an
// enum by name, vectors and lists in brackets, objects by path, and none for no object. The value
// 0.45~0.1 allows a difference of 0.1 either way, so a ratio of 0.5, which is 0.05 off, passes.
// The countdown's label must still be "counting" before the advance of 0.5 seconds and "done"
// after it. /Sleeper shows that a path also finds an inactive object.
TEST(Scenario, CallsSetsAndReadsFieldsThroughSelectors) {
    const Outcome r = run(R"(seed 7
app-id com.example.test
platform ios
start First
call Recorder.ping
call Recorder.add 5
call Recorder.scale 0.5
expect field Recorder.pings 1
expect field Recorder.total 5
expect field Recorder.ratio 0.5
expect field Recorder.ratio 0.45~0.1
set Recorder.label "two words"
expect field Recorder.label "two words"
set Recorder.mood Gone
expect field Recorder.mood Gone
set Recorder.flag true
expect field Recorder.flag true
set Recorder.point3 [1,2,3]
expect field Recorder.point3 [1,2,3]
set Recorder.other /Stage/Spot
expect field Recorder.other /Stage/Spot
expect position Recorder.other 4 0 2
set Recorder.numbers [1]
expect field Recorder.numbers [1]
set Recorder.items ["/Stage"]
expect field Recorder.items ["/Stage"]
set Recorder.other none
expect field Recorder.other none
call Recorder.countdown 0.5
expect field Recorder.label counting
advance 0.5
expect field Recorder.label done
expect field /Sleeper.id 9
expect active /Sleeper false
)");
    EXPECT_EQ(r.code, 0) << r.message;
}

// An index picks one object from a list field: items[0] is /Stage/Spot, at 4 0 2, and items[1] the
// inactive /Sleeper. A field that holds a component can be followed further: peer is set to the
// Recorder itself, so peer.label reads its own label, "first".
TEST(Scenario, SelectsListElementsAndTags) {
    const Outcome r = run(R"(start First
set Recorder.items ["/Stage/Spot","/Sleeper"]
expect active Recorder.items[0] true
expect active Recorder.items[1] false
expect position Recorder.items[0] 4 0 2
expect active #Respawn true
set Recorder.peer Recorder
expect field Recorder.peer.label first
)");
    EXPECT_EQ(r.code, 0) << r.message;
}

// Two sizes of overflow are covered. 1e999 is too large even for a double, while 1e300 fits a
// double and fails only because ratio is narrower. All of them count as errors in the script, code
// 2, and not as failed expectations.
TEST(Scenario, WrongValueForAFieldIsAScriptError) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"set Recorder.total lots", "t.play:2: cannot set Recorder.total: expected a whole number"},
        {"set Recorder.ratio 1e999", "t.play:2: cannot set Recorder.ratio: number out of range"},
        {"set Recorder.precise -1e999", "t.play:2: cannot set Recorder.precise: number out of range"},
        {"set Recorder.ratio 1e300", "t.play:2: cannot set Recorder.ratio: number out of range"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(std::string("start First\n") + c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(Scenario, LogExpectationsMoveForward) {
    const Outcome r = run(R"(start First
load Nowhere
frames 1
load Elsewhere
frames 1
expect log "scene: no scene named 'Nowhere' in the build"
expect no-log "scene: no scene named 'Nowhere' in the build"
expect log-starts "scene: no scene named 'Else"
expect log "scene: no scene named 'Nowhere' in the build"
)");
    EXPECT_EQ(r.code, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(r.message.rfind("t.play:9: expected log", 0), 0u) << r.message;
}

// The world after the script, pinned: the same every run and in every build (a deliberate change to
// the test scenes or the runner prints the value to pin).
TEST(Scenario, SameScriptGivesThePinnedWorldEveryRun) {
    // The value depends on the test scenes, the seed, the script and the move made after it, so a
    // change to any of these can call for a new one.
    const std::uint64_t pinned = 0xac8a6291140fbba3ull;
    const std::string script = R"(seed 42
start First
call Recorder.countdown 0.3
frames 30
place /Stage 1.5 0 -2
frames 30
)";
    app::ScenarioOptions options;
    options.contentDir = kContent;
    // The second round uses a new runner in the same process, so state left over from the first,
    // such as a static, would show up as a different hash.
    for (int i = 0; i < 2; ++i) {
        app::ScenarioRunner runner(testing_support::testRegistry(), options);
        ASSERT_EQ(runner.runText(script, "t.play", M120_TEST_DIR), 0) << runner.lastMessage();
        // A random walk so that the seed matters to the hash.
        auto& rnd = runner.world().random();
        // Replaces the object's whole local position, with x drawn from the world's generator. It
        // has to come before the hash is taken, or the drawn number would have no part in it.
        runner.world().findByPath("/Stage/Spot")->transform().setLocalPosition({rnd.range(0.f, 1.f), 0, 0});
        const std::uint64_t hash = runner.world().transformHash();
        // Hex with its 0x prefix and the ull ending prints the value in the form used for pinned
        // above, ready to paste.
        EXPECT_EQ(hash, pinned) << "the transform hash is now " << std::hex << std::showbase << hash << "ull";
    }
}

TEST(Scenario, PrefsGoToTheStoreFile) {
    // Declared first and so destroyed last: the folder outlives both the runner and the store that
    // use a file in it.
    testing_support::TempDir dir;
    app::ScenarioOptions options;
    options.contentDir = kContent;
    options.prefsPath = (dir / "p.json").string();
    {
        // The inner block ends the runner's life before the file is opened again, so whatever it
        // writes on its way out is on disk by then.
        app::ScenarioRunner runner(testing_support::testRegistry(), options);
        // No scene is started: prefs lines work in a script of their own.
        ASSERT_EQ(runner.runText("prefs level 4\nprefs levelUnlock 5\n", "t.play", "."), 0);
    }
    // A separate store opened on the same path, so the numbers checked come from the file and not
    // from the runner's memory.
    engine::KeyValueStore store(options.prefsPath);
    EXPECT_EQ(store.getInt("level"), 4);
    EXPECT_EQ(store.getInt("levelUnlock"), 5);
}

}  // namespace
