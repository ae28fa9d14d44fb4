/*
 * Runs short scripts through ScenarioRunner with numbers at, inside and beyond the range a command
 * takes, and compares the exit code and the message. Most rows use the small test registry and its
 * content; one test uses the game's own registry, to show that its fields are guarded in the same
 * way. The last tests run no script: they walk the table of scenarioCommands, checking that names
 * are unique and that the usage entries can be turned into a reference.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/scenario.h"
#include "support/test_types.h"

// Numbers in a script that a command cannot take are script errors (exit 2) naming the line, found
// when the script is read, before anything runs; so is a NUL byte, which would cut a number short.
namespace {

struct NumberCase {
    const char* name;
    std::string_view line;  // may hold a NUL
    int code;
    const char* message;  // after "t.play:2: "; empty when the line is taken
};

// GoogleTest finds this by the argument's type and prints the row's name in its reports; without
// it the struct would show as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ScenarioNumbers, OutOfRangeIsAScriptErrorNamingTheLine) {
    app::ScenarioOptions options;
    options.contentDir = M120_TEST_DIR "/content";
    app::ScenarioRunner runner(testing_support::testRegistry(), options);
    // Building the string from the view keeps a NUL and what follows it, since the view carries
    // its length. Going through a char pointer would cut the line at the NUL and the case would
    // test something else.
    const int code =
        runner.runText("start First\n" + std::string(GetParam().line) + "\n", "t.play", M120_TEST_DIR);
    EXPECT_EQ(code, GetParam().code) << runner.lastMessage();
    if (GetParam().code == 2) {
        EXPECT_EQ(runner.lastMessage(), std::string("t.play:2: ") + GetParam().message);
    }
}

// The accepted rows sit on or near a limit: 4294967295 is the largest unsigned 32-bit number and
// -2147483648 the lowest signed one. Columns count from 1: "frames 2" fills eight, so the NUL is
// at column 9, and the view's length is 8 + 1 + 7 = 16. The limits given in a message belong to
// the command, so changing a range means changing its rows here. The lambda makes the row's name
// part of the test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioNumbers,
    ::testing::Values(
        NumberCase{"FramesTooMany", "frames 1e12", 2,
                   "'1e12' is out of range for frames (a whole number from 0 to 10000000)"},
        NumberCase{"FramesBeyond32Bits", "frames 3e9", 2,
                   "'3e9' is out of range for frames (a whole number from 0 to 10000000)"},
        NumberCase{"FramesNegative", "frames -5", 2,
                   "'-5' is out of range for frames (a whole number from 0 to 10000000)"},
        NumberCase{"FramesFraction", "frames 2.5", 2,
                   "'2.5' is out of range for frames (a whole number from 0 to 10000000)"},
        NumberCase{"FramesNaN", "frames nan", 2, "'nan' is not a number"},
        NumberCase{"FramesZero", "frames 0", 0, ""},
        // The word would end at the NUL for the number reader and run 2 frames.
        NumberCase{"NulInsideAWord", std::string_view("frames 2\0garbage", 16), 2, "a NUL byte at column 9"},
        NumberCase{"NulInAComment", std::string_view("# two\0", 6), 2, "a NUL byte at column 6"},
        NumberCase{"AdvanceTooLong", "advance 1e12", 2,
                   "'1e12' is out of range for advance (0 to 166666 seconds)"},
        NumberCase{"AdvanceNegative", "advance -1", 2,
                   "'-1' is out of range for advance (0 to 166666 seconds)"},
        NumberCase{"AdvanceInfinite", "advance inf", 2, "'inf' is not a number"},
        NumberCase{"AdvanceHalfASecond", "advance 0.5", 0, ""},
        NumberCase{"UntilLogNegative", "until-log \"x\" -5", 2,
                   "'-5' is out of range for until-log (0 to 166666 seconds)"},
        NumberCase{"PrefsBeyond32Bits", "prefs level 1e12", 2,
                   "'1e12' is out of range for prefs (a whole number from -2147483648 to 2147483647)"},
        NumberCase{"PrefsFraction", "prefs level 2.7", 2,
                   "'2.7' is out of range for prefs (a whole number from -2147483648 to 2147483647)"},
        NumberCase{"PrefsLowest", "prefs level -2147483648", 0, ""},
        NumberCase{"SeedTooLarge", "seed 1e30", 2,
                   "'1e30' is out of range for seed (a whole number from 0 to 4294967295)"},
        NumberCase{"SeedNegative", "seed -1", 2,
                   "'-1' is out of range for seed (a whole number from 0 to 4294967295)"},
        NumberCase{"SeedLargest", "seed 4294967295", 0, ""},
        NumberCase{"LoadDelayNaN", "ads load-delay nan", 2, "ads load-delay takes SECONDS from 0 to 166666"},
        NumberCase{"LoadDelayInfinite", "ads load-delay inf", 2,
                   "ads load-delay takes SECONDS from 0 to 166666"},
        NumberCase{"LoadDelayNegative", "ads load-delay -1e308", 2,
                   "ads load-delay takes SECONDS from 0 to 166666"},
        NumberCase{"LoadDelayZero", "ads load-delay 0", 0, ""},
        NumberCase{"ExpectPrefsBeyond32Bits", "expect prefs level 1e12", 2,
                   "'1e12' is out of range for expect prefs (a whole number from -2147483648 to 2147483647)"},
        NumberCase{"PlaceBeyondFloats", "place /Stage 1e39 0 0", 2,
                   "'1e39' is out of range for a coordinate (at most 3.4e38 either way)"},
        NumberCase{"KeyCodeBeyondRange", "key 1e12 down", 2, "expected a key code, got 1e12"},
        NumberCase{"AxisInfinite", "axis Vertical inf", 2, "expected a number, got inf"},
        NumberCase{"FloatFieldTooLarge", "set Recorder.ratio 1e300", 2,
                   "cannot set Recorder.ratio: number out of range"},
        NumberCase{"WholeArgumentTooLarge", "call Recorder.add 1e12", 2,
                   "'1e12' is out of range for a whole-number argument (a whole number from -2147483648 to "
                   "2147483647)"},
        NumberCase{"WholeArgumentFraction", "call Recorder.add 2.5", 2,
                   "'2.5' is out of range for a whole-number argument (a whole number from -2147483648 to "
                   "2147483647)"}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e300 is a valid double but far beyond a float's largest value of about 3.4e38, so it has to be
// refused before it is narrowed.
TEST(ScenarioNumbers, AFloatFieldOfTheGameRefusesAValueBeyondItsRange) {
    app::ScenarioOptions options;
    options.contentDir = M120_CONTENT_DIR;
    app::ScenarioRunner runner(app::gameRegistry(), options);
    EXPECT_EQ(runner.runText("start GamePlay\nset GameManager.m_leftTime 1e300\n", "t.play", "."), 2);
    EXPECT_EQ(runner.lastMessage(), "t.play:2: cannot set GameManager.m_leftTime: number out of range");
}

TEST(ScenarioCommands, EveryNameIsInTheTableOnce) {
    std::set<std::string> names;
    // insert reports false in second when the name was there already, so a duplicate fails with
    // its name shown.
    for (const auto& c : app::scenarioCommands()) EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // A sample of the names, not the full list. Commands of two words, such as "ads init" and
    // "expect log", are entries of their own.
    for (const char* name : {"frames", "click", "serve", "ads init", "ads fill", "ads close", "key",
                             "screenshot", "expect log", "expect enabled", "expect ads", "expect pixels"})
        EXPECT_TRUE(names.count(name)) << name;
}

// The reference is written from the entries: each form starts with its command, and a form without a
// text of its own joins the row of the one before it, which must be of the same table.
TEST(ScenarioCommands, EveryEntrySaysHowItIsWritten) {
    bool previousExpects = true;
    bool first = true;
    for (const auto& c : app::scenarioCommands()) {
        // Ends the test on an empty list, as front() below needs at least one form.
        ASSERT_FALSE(c.usage.empty()) << c.name;
        // The blank after "expect" belongs to the test: it picks the entries for expectations,
        // such as "expect log", which make up the second table.
        const bool expects = c.name.starts_with("expect ");
        // A form is the bare name or the name followed by a blank. For "frames", "frames N" would
        // pass and "framesN" would not.
        for (const auto& u : c.usage)
            EXPECT_TRUE(u.form == c.name || u.form.starts_with(c.name + " ")) << u.form;
        // The first entry has no row before it to join, and where the kind changes the row before
        // is in the other table. In both cases the entry's first form must bring its own help
        // text. The starting value of previousExpects doesn't matter, because first already covers
        // that entry.
        if (first || expects != previousExpects) {
            EXPECT_FALSE(c.usage.front().help.empty()) << c.name;
        }
        first = false;
        previousExpects = expects;
    }
}

}  // namespace
