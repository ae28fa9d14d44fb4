/*
 * Tests how scene files become objects in a world, and what happens when they cannot. Good scenes
 * are loaded from inline JSON or the test content folder, and their fields, references, templates
 * and includes are compared with the live objects. Two tables feed in faulty documents after a
 * good scene was loaded and expect a refusal, a last log line that names the file and the fault,
 * and the good scene still in place. Further tests cover the nesting limit, and scene changes that
 * are asked for now and carried out when the frame ends.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/describe.h"
#include "support/test_types.h"
#include "support/test_world.h"

using testing_support::Mood;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Root of the content the worlds read from: scene names, templates and include paths in these
// tests are looked up under it. The macro must be a string literal, since it is joined to the next
// one.
const char* kTestContent = M120_TEST_DIR "/content";

TEST(SceneFile, ReadsEveryKindOfField) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    // The values are picked to tell the field kinds apart: 5000000000 does not fit into 32 bits,
    // and mood is given once by name and once by number. A refers to B and B/C, which come later
    // in the file, so references can only be resolved once those objects exist.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"A","tag":"Player","layer":"Ignore Raycast","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],
         "components":[{"type":"Recorder","flag":true,"total":-7,"big":5000000000,"ratio":0.5,"precise":0.125,
           "label":"hi","point2":[1,2],"point3":[3,4,5],"mood":"Busy","other":"B","peer":"B",
           "items":["A","B/C"],"numbers":[1,2,3],"prefab":"template:Crate"}]},
        {"name":"B","components":[{"type":"Recorder","mood":7}],"children":[{"name":"C"}]}]})"));
    auto& a = w.object("/A");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), engine::kIgnoreRaycastLayer);
    // A turn of 90 degrees about the second axis points forward along +x. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-5);
    auto* r = a.getComponent<Recorder>();
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->total, -7);
    EXPECT_EQ(r->big, 5000000000LL);
    EXPECT_FLOAT_EQ(r->ratio, 0.5f);
    EXPECT_DOUBLE_EQ(r->precise, 0.125);
    EXPECT_EQ(r->label, "hi");
    EXPECT_EQ(r->point2, engine::Vec2(1, 2));
    EXPECT_EQ(r->point3, engine::Vec3(3, 4, 5));
    EXPECT_EQ(r->mood, Mood::Busy);
    EXPECT_EQ(r->other.get(), &w.object("/B"));
    EXPECT_EQ(r->peer.get(), w.object("/B").getComponent<Recorder>());
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->items[1].get(), &w.object("/B/C"));
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->prefab.name, "Crate");
    // The number 7 in the file is accepted for the enum as well as a name is, and gives Gone.
    EXPECT_EQ(w.object("/B").getComponent<Recorder>()->mood, Mood::Gone);

    const engine::FieldInfo* mood = r->typeInfo()->field("mood");
    // Writing a field turns it back into text: an enum as its name, a reference as the full path
    // of its target, with the leading slash that the file left out.
    EXPECT_EQ(mood->write(r), "Busy");
    EXPECT_EQ(r->typeInfo()->field("other")->write(r), "/B");
}

// One faulty document. The message is a fragment, so a row can check the place of the fault, its
// wording or both.
struct BadScene {
    const char* name;
    const char* json;
    const char* message;  // what the error line must contain, after the file name
};

class SceneErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrors, LeaveThePreviousSceneRunning) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    ASSERT_TRUE(
        w.loadScene(R"({"objects":[{"name":"Keep","components":[{"type":"Recorder"}]}]})", "good.json"));
    // The pointer is kept across the failed load on purpose: it is only still good if the old
    // scene was not torn down.
    auto* keep = w.object("/Keep").getComponent<Recorder>();
    w.frames(2);

    engine::Json doc;
    bool parsed = true;
    // A document that parses is handed over as JSON under the name bad.json. One that does not
    // parse cannot be handed over, so it is written to a real file, and the loader has to meet the
    // syntax error itself.
    try {
        doc = engine::Json::parse(GetParam().json);
    } catch (const engine::Json::exception&) {
        parsed = false;
    }
    if (parsed) {
        EXPECT_FALSE(w->loadSceneFromJson(doc, "bad.json"));
    } else {
        const auto file = w.temp() / "bad.json";
        std::ofstream(file) << GetParam().json;
        EXPECT_FALSE(w->loadSceneNow(file.string()));
    }
    ASSERT_FALSE(w.log().lines().empty());
    // The error must be the last line logged, so nothing may be logged after it during the load.
    const std::string& line = w.log().lines().back().text;
    EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
    // The scene's name is its file name without the extension.
    EXPECT_EQ(w->sceneName(), "good");
    w.frames(2);
    // Two frames before the failed load and two after it, counted by the same behaviour. A rebuilt
    // scene would have started again.
    EXPECT_EQ(keep->frames, 4) << "the running scene goes on";
}

// Most messages start with the path to the fault in the document, counting from zero: numbers/1 is
// the second element. Syntax errors give line and column from one, and column 28 is the second
// comma. Several numbers are chosen for what a careless conversion would make of them: 4294967296
// is 2^32, and 1099511627776 is 2^40, whose low 32 bits are zero and would pass as layer 0.
// 18446744073709551615 is 2^64 - 1, which would turn into -1 when read as signed. 1e300 and -1e39
// fit a double but not a float, whose largest value is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrors,
    ::testing::Values(
        BadScene{"BadJson", R"({"objects": [ {"name": "A",, } ]})", "line 1, column 28"},
        BadScene{"NotAScene", R"([1, 2])", "/: a scene is"},
        BadScene{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Rocket"}]}]})",
                 "/objects/0/components/0/type: unknown component type 'Rocket'"},
        BadScene{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fuel":3}]}]})",
                 "/objects/0/components/0/fuel: unknown field 'fuel' of Recorder"},
        BadScene{
            "UnresolvedReference",
            R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Recorder","other":"A/C"}]}]}]})",
            "/objects/0/children/0/components/0/other: reference 'A/C' does not resolve"},
        BadScene{"MissingComponentOnTarget",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":"A/B"}]},
                  {"name":"X"}]})",
                 "reference 'A/B' does not resolve"},
        BadScene{"ReferenceWithoutComponent",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":"X"}]},
                  {"name":"X"}]})",
                 "/objects/0/components/0/peer: object 'X' has no Recorder"},
        BadScene{"WrongKind",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","total":"many"}]}]})",
                 "/objects/0/components/0/total: expected a whole number"},
        BadScene{"OutOfRange",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","total":4294967296}]}]})",
                 "number out of range"},
        BadScene{"BadEnum", R"({"objects":[{"name":"A","components":[{"type":"Recorder","mood":"Angry"}]}]})",
                 "expected one of Calm, Busy, Gone"},
        BadScene{"BadListElement",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","numbers":[1,"x"]}]}]})",
                 "/objects/0/components/0/numbers/1: expected a whole number"},
        BadScene{"MissingAsset",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","prefab":"template:Nope"}]}]})",
                 "missing asset 'template:Nope'"},
        BadScene{
            "AssetPathEscape",
            R"({"objects":[{"name":"A","components":[{"type":"Recorder","prefab":"template:../scenes/First"}]}]})",
            "missing asset"},
        BadScene{"UnknownObjectKey", R"({"objects":[{"name":"A","colour":"red"}]})",
                 "/objects/0/colour: unknown key"},
        BadScene{"NamelessObject", R"({"objects":[{"tag":"x"}]})",
                 "/objects/0/name: every object needs a name"},
        BadScene{"BadLayer", R"({"objects":[{"name":"A","layer":"Sky"}]})", "/objects/0/layer"},
        BadScene{"LayerBeyond32Bits", R"({"objects":[{"name":"A","layer":1099511627776}]})",
                 "/objects/0/layer: expected a layer number 0-31"},
        BadScene{"LayerBeyond64Bits", R"({"objects":[{"name":"A","layer":18446744073709551615}]})",
                 "/objects/0/layer: expected a layer number 0-31"},
        BadScene{"NegativeLayer", R"({"objects":[{"name":"A","layer":-1}]})", "/objects/0/layer"},
        BadScene{"FloatBeyondAFloat",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","ratio":1e300}]}]})",
                 "/objects/0/components/0/ratio: number out of range"},
        BadScene{"GeneratorNotAName", R"({"generator":3,"objects":[]})",
                 "/generator: expected the name of the generator"},
        BadScene{"GeneratorInsideTheFile", R"({"objects":[{"name":"A","generator":"make.py"}]})",
                 "/objects/0/generator: unknown key"},
        BadScene{"VectorBeyondAFloat", R"({"objects":[{"name":"A","position":[0,-1e39,0]}]})",
                 "/objects/0/position: number out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a scene of objects nested one in the other. Depth 2 gives
// {"objects":[{"name":"N","children":[{"name":"N","children":[]}]}]}. An object adds two levels of
// brackets to the two of the document, so depth d nests 2d + 2 deep.
std::string nestedChildren(int depth) {
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) text += R"({"name":"N","children":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The text is a std::string and not a pointer, because some rows are computed and one contains a
// NUL byte, at which a C string would end.
struct HostileScene {
    const char* name;
    std::string text;
    const char* message;  // what the error line must contain, after "scene: FILE: "
};

class HostileSceneFiles : public ::testing::TestWithParam<HostileScene> {};

// Scene files no editor writes: each is a clean load error naming the file, with nothing built.
TEST_P(HostileSceneFiles, AreLoadErrorsNotCrashes) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    ASSERT_TRUE(w.loadScene(R"({"objects":[{"name":"Keep"}]})", "good.json"));
    const auto file = w.temp() / "bad.json";
    std::ofstream(file, std::ios::binary) << GetParam().text;
    EXPECT_FALSE(w->loadSceneNow(file.string()));
    ASSERT_FALSE(w.log().lines().empty());
    const std::string& line = w.log().lines().back().text;
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // line begins with the prefix.
    EXPECT_EQ(line.rfind("scene: " + file.string() + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
    EXPECT_EQ(w->sceneName(), "good");
}

// There are two depth limits, one for brackets and one for objects. The document opens 2 brackets
// in its first 12 characters, and an object opens 2 more in 24. After 63 objects 128 are open, so
// the next one, at 12 + 63 * 24 + 1 = column 1525, is one too many. Sixty objects make only 122
// levels, pass the reader and fail at the object limit of 48. Brackets inside a string must not
// count, so that row gets as far as its unknown key. The NUL follows 14 good characters, hence
// column 15.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileSceneFiles,
    ::testing::Values(
        HostileScene{"NumberBeyondADouble",
                     R"({"objects":[{"name":"A","components":[{"type":"Recorder","ratio":1e999}]}]})",
                     "number overflow parsing '1e999'"},
        HostileScene{"ChildrenTooDeepForTheReader", nestedChildren(100000),
                     "line 1, column 1525: nested deeper than 128"},
        HostileScene{"ChildrenTooDeepForObjects", nestedChildren(60), "objects nest deeper than 48"},
        HostileScene{
            "DeepArrayUnderAnUnknownKey",
            R"({"objects":[{"name":"A","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
            "nested deeper than 128"},
        HostileScene{"BracketsInStringsDoNotCount",
                     R"({"objects":[{"name":")" + std::string(1000, '[') + R"(","colour":1}]})",
                     "/objects/0/colour: unknown key"},
        HostileScene{"NulThenGarbage", std::string(R"({"objects":[]})") + std::string(1, '\0') + "garbage",
                     "line 1, column 15: a NUL byte"},
        // Eight small parts, each with ten children that include the next: 11 million objects.
        HostileScene{"IncludesFanningOut", R"({"objects":[{"include":"IncludeBomb/1.json"}]})",
                     "include/<IncludeBomb/8.json>: the file makes more than 100000 objects"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFile, ObjectsNestUpToTheLimit) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    const auto file = w.temp() / "deep.json";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << nestedChildren(engine::kMaxObjectDepth);
    ASSERT_TRUE(w->loadSceneNow(file.string()));
    // One level more, in the same file. Together the two loads pin the limit exactly.
    std::ofstream(file, std::ios::trunc) << nestedChildren(engine::kMaxObjectDepth + 1);
    EXPECT_FALSE(w->loadSceneNow(file.string()));
    EXPECT_NE(w.log().lines().back().text.find("objects nest deeper than 48"), std::string::npos)
        << w.log().lines().back().text;
}

TEST(SceneFile, MissingFileIsReported) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    EXPECT_FALSE(w->loadSceneNow("/no/such/scene.json"));
    EXPECT_TRUE(w.logged("scene: /no/such/scene.json: cannot open the file"));
}

TEST(SceneFile, LoadsByNameAndBuildIndexAtTheEndOfTheFrame) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    // The order matters, as the position in this list is the build index used below: First is 0
    // and Second is 1.
    EXPECT_EQ(w->buildScenes(), (std::vector<std::string>{"First", "Second", "Broken"}));
    ASSERT_TRUE(w->loadSceneNow("First"));
    EXPECT_EQ(w->sceneBuildIndex(), 0);
    // Only a request. Unlike loadSceneNow, it leaves the current scene in place until the frame is
    // over.
    w->loadScene(1);
    EXPECT_EQ(w->sceneName(), "First") << "applied at the end of the frame";
    w.frames(1);
    EXPECT_EQ(w->sceneName(), "Second");
    w->loadScene("First");
    w.frames(1);
    EXPECT_EQ(w->sceneName(), "First");

    w->loadScene("MainMenu");
    w.frames(1);
    EXPECT_TRUE(w.logged("scene: no scene named 'MainMenu' in the build"));
    EXPECT_EQ(w->sceneName(), "First");
    // No frame is run before the check: an index outside the list is reported by the call itself.
    w->loadScene(7);
    EXPECT_TRUE(w.logged("scene: no scene at build index 7"));
    // This name is in the build, so the request is taken, but the file has a reference that does
    // not load. The scene that asked for it stays.
    w->loadScene("Broken");
    w.frames(1);
    EXPECT_EQ(w->sceneName(), "First");
    EXPECT_NE(w.log().lines().back().text.find("Broken.json: /objects/0/components/0/other"),
              std::string::npos);
}

TEST(SceneFile, TemplatesInstantiateAtAPoseWithTheirOwnReferences) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    ASSERT_TRUE(w->loadSceneNow("First"));
    auto* stage = w.object("/Stage").getComponent<Recorder>();
    auto* a = w->instantiate(stage->prefab, engine::Vec3(5, 0, 0), engine::math::fromEuler({0, 90, 0}));
    // The second copy gets a parent, and its position must still read as the -5 given here.
    auto* b = w->instantiate(stage->prefab, engine::Vec3(-5, 0, 0), engine::Quat(1, 0, 0, 0),
                             &w.object("/Stage/Spot"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two copies are made so that a reference pointing into the template or into the other copy
    // would show: each copy must refer to its own Lid.
    EXPECT_EQ(a->getComponent<Recorder>()->other.get(), a->findChild("Lid"));
    EXPECT_EQ(b->getComponent<Recorder>()->other.get(), b->findChild("Lid"));
    EXPECT_NEAR(a->transform().position().x, 5.0f, 1e-5);
    EXPECT_NEAR(b->transform().position().x, -5.0f, 1e-5);
    EXPECT_EQ(b->parent(), &w.object("/Stage/Spot"));
    // An unknown template gives a null pointer, so callers have to check the result.
    EXPECT_EQ(w->instantiate(engine::TemplateAsset{{"Nope"}}, {}, engine::Quat(1, 0, 0, 0)), nullptr);
}

}  // namespace

namespace {

TEST(SceneFile, IncludesSpliceObjectsFromOtherFiles) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    // The references cross the file border both ways: Stage refers to Wing/Tip from the included
    // file, and Wing refers back to Stage. So they are resolved over the joined objects and not
    // file by file. The include entry may also set active for the object it brings in.
    ASSERT_TRUE(w.loadScene(R"({"objects":[
        {"name":"Stage","components":[{"type":"Recorder","other":"Wing/Tip"}]},
        {"include":"parts/Wing.json","active":false}]})"));
    EXPECT_EQ(w.object("/Stage").getComponent<Recorder>()->other.get(), &w.object("/Wing/Tip"));
    EXPECT_FALSE(w.object("/Wing").activeSelf());
    EXPECT_EQ(w.object("/Wing").getComponent<Recorder>()->other.get(), &w.object("/Stage"));
}

TEST(SceneFile, GeneratedFilesNameTheirGeneratorAtTheTop) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    // The generator key is accepted at the top of a scene, beside its objects, and does not get in
    // the way of an include.
    ASSERT_TRUE(w.loadScene(R"({"generator":"scripts/levels/make_extra_scenes.py","objects":[
        {"name":"Stage"},{"include":"parts/Generated.json"}]})"));
    EXPECT_EQ(w.object("/Made").getComponent<Recorder>()->label, "made");
}

TEST(SceneFile, BadIncludesAreLoadErrors) {
    TestWorld w(testing_support::testRegistry(), kTestContent);
    // In order: a path that leads out of the include folder, a file that does not exist, an
    // include chain stopped by the depth limit of 8, and an include entry with a key it may not
    // have.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"objects":[{"include":"../scenes/First.json"}]})", "/objects/0/include: expected a .json file"},
        {R"({"objects":[{"include":"parts/None.json"}]})", "parts/None.json: cannot open the file"},
        {R"({"objects":[{"include":"parts/Loop.json"}]})", "includes nest deeper than 8"},
        {R"({"objects":[{"include":"parts/Tip.json","name":"X"}]})", "an include takes only"},
    };
    // The cases share one world, so the message is looked for in the last line only. An earlier
    // case's error cannot satisfy a later one.
    for (const auto& c : cases) {
        EXPECT_FALSE(w.loadScene(c.json, "inc.json")) << c.json;
        EXPECT_NE(w.log().lines().back().text.find(c.message), std::string::npos)
            << w.log().lines().back().text;
    }
}

}  // namespace
