// A level is its row of the level table and its scene: a made-up script and goal zone, registered from
// a table of their own, play as the table says with no code of their own; a table that cannot be
// played is a load error naming the file and the place.
#include <gtest/gtest.h>

#include <fstream>

#include "flow/game_manager.h"
#include "levels/scripts/goal_zone.h"
#include "levels/scripts/level_table.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "support/test_world.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Two made-up rows, a script and a zone, whose strings are steps of the form "FIELD on", "FIELD
// off", "FIELD hidden" or "FIELD onto FIELD", each naming a key of that row's "fields". The waits
// differ on purpose in the checks below: 2 s for the intro and 3 s for the zone.
const char* kTable = R"({
 "1": {
  "script": {"type": "Level_X.Opening",
   "fields": {"Controls": "Controls", "Camera": "Camera", "go": "Canvas/Go", "Hint": "Hint"},
   "missionButton": "go", "firstFrame": ["Controls off", "Camera on"], "lateStart": ["Controls on"],
   "lateStartLog": "off we go", "inputs": ["Hint off at climb"],
   "intro": {"routine": "FlyBy", "starts": "LateStart", "wait": 2, "after": ["Camera off"]}},
  "zone": {"type": "Level_X.Harbour", "fields": {"Boat": "Boat", "Berth": "Berth", "Buoy": "Buoy", "Map": "Map"},
   "routine": "Moor", "firstFrame": ["Map on"], "entry": ["Buoy hidden"], "once": true,
   "closing": ["Boat onto Berth"], "wait": 3, "afterwards": ["Map off"]}
 }
})";

// Each field named in the table is a property of its component here, holding the path of a scene
// object. Camera and Map start inactive, so their "on" steps leave a visible change; Buoy has a
// renderer for "hidden" to act on, and Berth has a position and a 90 degree turn for Boat to take
// over.
const char* kScene = R"({"objects":[
    {"name":"GameManager","components":[{"type":"GameManager"}]},
    {"name":"Level","components":[{"type":"Level_X.Opening","Controls":"Level/Controls","Camera":"Level/Camera",
        "go":"Canvas/Go","Hint":"Level/Hint"}],
     "children":[{"name":"Controls"},{"name":"Camera","active":false},{"name":"Hint"},
        {"name":"Map","active":false},{"name":"Berth","position":[5,0,7],"rotation":[0,90,0]},
        {"name":"Buoy","components":[{"type":"MeshRenderer","mesh":"box"}]},
        {"name":"Boat","tag":"Player","components":[{"type":"BoxCollider"}]},
        {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true},{"type":"Level_X.Harbour",
            "Boat":"Level/Boat","Berth":"Level/Berth","Buoy":"Level/Buoy","Map":"Level/Map"}]}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Go","components":[{"type":"LayoutRect"},{"type":"Button"}]}]}]})";

// Owns a registry built from a table of its own, so the tests using it see these levels and not
// the game's.
class Registered {
  public:
    explicit Registered(const std::string& table) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before makeGameRegistry reads it.
        std::ofstream(dir / "level_table.json") << table;
        auto made = app::makeGameRegistry(dir.path());
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(made) << (made ? "" : made.error());
        if (made) registry = std::move(*made);
    }
    // Declared before the registry, so the folder is destroyed after it.
    TempDir dir;
    std::unique_ptr<engine::Registry> registry;
};

// Keeps the order of registration, which lets the callers compare order as well as names.
std::vector<std::string> fieldNames(const engine::TypeInfo& type) {
    std::vector<std::string> out;
    for (const auto& f : type.fields) out.push_back(f.name);
    return out;
}

// The made-up level's scene after its first frame.
class LevelFromTheTable : public ::testing::Test {
  protected:
    LevelFromTheTable() : r(kTable), w(*r.registry) {
        EXPECT_TRUE(w.loadScene(kScene));
        // One frame has to run for the "firstFrame" steps to take effect.
        w.frames(1);
    }
    // Must stay above w: members are built in the order of declaration, and w is given this
    // registry.
    Registered r;
    TestWorld w;
};

TEST_F(LevelFromTheTable, RegistersEachNameWithItsFieldsInOrderAndItsOperations) {
    const engine::TypeInfo* script = r.registry->find("Level_X.Opening");
    const engine::TypeInfo* zone = r.registry->find("Level_X.Harbour");
    ASSERT_TRUE(script && zone);
    EXPECT_EQ(fieldNames(*script), (std::vector<std::string>{"Controls", "Camera", "go", "Hint"}));
    EXPECT_EQ(fieldNames(*zone), (std::vector<std::string>{"Boat", "Berth", "Buoy", "Map"}));
    EXPECT_NE(script->handler("LateStart"), nullptr);
    EXPECT_NE(script->routine("FlyBy"), nullptr);
    EXPECT_NE(zone->routine("Moor"), nullptr);
    EXPECT_EQ(r.registry->find("Level1"), nullptr) << "only the levels of this table";
}

// Follows the script row in order: first frame, mission button, intro, input.
TEST_F(LevelFromTheTable, TheScriptSwitchesAsItsRowSays) {
    EXPECT_FALSE(w.object("/Level/Controls").activeSelf());
    EXPECT_TRUE(w.object("/Level/Camera").activeSelf());
    EXPECT_EQ(w.object("/Level").getComponent<engine::Behaviour>()->typeInfo()->name, "Level_X.Opening");

    // "missionButton" names the field "go", which points at this button. The click itself runs the
    // LateStart steps: the log line and the controls are checked with no frame in between.
    ASSERT_TRUE(w.object("/Canvas/Go").getComponent<engine::Button>()->click());
    EXPECT_TRUE(w.logged("off we go"));
    EXPECT_TRUE(w.object("/Level/Controls").activeSelf());
    EXPECT_FLOAT_EQ(w.object("/GameManager").getComponent<GameManager>()->m_leftTime, 120);
    // The intro starts at LateStart and waits 2 s, so 1.9 s is just before its "after" step and
    // 1.9 + 0.2 = 2.1 s just after it.
    w.advance(1.9);
    EXPECT_TRUE(w.object("/Level/Camera").activeSelf());
    w.advance(0.2);
    EXPECT_FALSE(w.object("/Level/Camera").activeSelf()) << "the intro's wait is the row's";

    EXPECT_TRUE(w.object("/Level/Hint").activeSelf());
    // Holding this axis at 1 is what the row calls "climb"; the hint goes off on the next frame.
    input::inputOf(w.world())->holdAxis("DroneUpDown", 1);
    w.frames(1);
    EXPECT_FALSE(w.object("/Level/Hint").activeSelf());
}

TEST_F(LevelFromTheTable, TheZoneRunsItsEntryClosingWaitAndAfterwards) {
    EXPECT_TRUE(w.object("/Level/Map").activeSelf());
    auto* zone = w.object("/Level/Zone").getComponent<levels::GoalZone>();
    // The entry is reported by a direct call, so the test does not depend on the physics bringing
    // the boat into the zone.
    zone->onTriggerEnter(*w.object("/Level/Boat").getComponent<engine::Collider>());
    // "hidden" switches the renderer off, unlike "off", which is checked through activeSelf().
    EXPECT_FALSE(w.object("/Level/Buoy").getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(w.object("/Level/Zone").getComponent<engine::BoxCollider>()->enabled()) << "it fires once";
    w.advance(0.5);
    // "Boat onto Berth" gives the boat both the position and the heading of the berth: x 5 and a
    // yaw of 90.
    EXPECT_NEAR(w.object("/Level/Boat").transform().position().x, 5, 1e-3);
    EXPECT_NEAR(w.object("/Level/Boat").transform().eulerAngles().y, 90, 1e-2);
    // Now 0.5 + 2.4 = 2.9 s after the entry, still inside the 3 s wait; the next 0.2 s passes its
    // end.
    w.advance(2.4);
    EXPECT_FALSE(w.logged("Level Complete Fun"));
    EXPECT_TRUE(w.object("/Level/Map").activeSelf());
    w.advance(0.2);
    EXPECT_TRUE(w.logged("Level Complete Fun"));
    EXPECT_FALSE(w.object("/Level/Map").activeSelf());
}

// A missing table is not an error, unlike a malformed one: the registry is made with the game's
// own types and no level types.
TEST(LevelTable, AContentFolderWithoutATableHasNoLevels) {
    TempDir dir;
    auto made = app::makeGameRegistry(dir.path());
    ASSERT_TRUE(made);
    EXPECT_EQ((*made)->find("Level_3.PArking"), nullptr);
    EXPECT_NE((*made)->find("GameManager"), nullptr);
}

struct BadTable {
    const char* name;
    const char* json;
    const char* message;  // after "FILE: "
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const BadTable& t, std::ostream* os) {
    *os << t.name;
}

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, AreLoadErrorsNamingThePlace) {
    TempDir dir;
    std::ofstream(dir / "level_table.json") << GetParam().json;
    auto made = app::makeGameRegistry(dir.path());
    // Stops here if the table loaded, since error() may be read only from a failed result.
    ASSERT_FALSE(made);
    // Compares the whole message, so both the file's path and the place inside it are fixed.
    EXPECT_EQ(made.error(), (dir / "level_table.json").string() + ": " + GetParam().message);
}

// A playable zone row with BODY spliced in after "wait". The pieces are joined as adjacent string
// literals, so BODY must be a literal itself and begin with a comma: ZONE(R"(,"once":"yes")") ends
// in "wait":1,"once":"yes"}}}.
#define ZONE(BODY) R"({"1":{"zone":{"type":"Z","fields":{"A":"A","B":"B"},"routine":"R","wait":1)" BODY "}}}"

// Places are written as paths with list positions counted from 0, so /1/zone/closing/0 is the
// first closing step of level 1. A repeated type name is reported at its second use. The lambda
// makes each name part of the test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTables,
    ::testing::Values(
        BadTable{"NotJson", "{",
                 "parse error at line 1, column 2: syntax error while parsing object key - unexpected end of "
                 "input; expected string literal"},
        BadTable{"NotLevels", "[]", "/: expected the levels by number"},
        BadTable{"ZoneWithoutAType", R"({"1":{"zone":{"fields":{},"routine":"R","wait":1}}})",
                 "/1/zone: expected \"type\""},
        BadTable{"StepOfAnUnknownField", ZONE(R"(,"closing":["C off"])"), "/1/zone/closing/0: no field 'C'"},
        BadTable{"StepOfAnUnknownTurn", ZONE(R"(,"closing":["A sideways"])"),
                 "/1/zone/closing/0: expected \"FIELD on\", \"FIELD off\", \"FIELD hidden\" or \"FIELD onto "
                 "FIELD\""},
        BadTable{"OntoNothing", ZONE(R"(,"closing":["A onto C"])"), "/1/zone/closing/0: no field 'C'"},
        BadTable{"NegativeWait", R"({"1":{"zone":{"type":"Z","fields":{},"routine":"R","wait":-1}}})",
                 "/1/zone/wait: expected seconds from 0 to 3600"},
        BadTable{"OnceNotABool", ZONE(R"(,"once":"yes")"), "/1/zone/once: expected true or false"},
        BadTable{"MissionStepWithoutAButton",
                 R"({"1":{"script":{"type":"S","fields":{"A":"A"},"lateStart":["A on"]}}})",
                 "/1/script: a step at the mission button needs a \"missionButton\""},
        BadTable{"UnknownInput",
                 R"({"1":{"script":{"type":"S","fields":{"A":"A"},"inputs":["A off at jump"]}}})",
                 "/1/script/inputs/0: expected \"FIELD on|off at gas|brake|handbrake|left|right|climb\""},
        BadTable{
            "IntroAtNoTime",
            R"({"1":{"script":{"type":"S","fields":{},"intro":{"routine":"I","starts":"Later","wait":1}}}})",
            "/1/script/intro/starts: expected FirstFrame or LateStart"},
        BadTable{"ANameTwice", R"({"1":{"zone":{"type":"Z","fields":{},"routine":"R","wait":1}},
                  "2":{"zone":{"type":"Z","fields":{},"routine":"R","wait":1}}})",
                 "/2/zone/type: 'Z' is named twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
