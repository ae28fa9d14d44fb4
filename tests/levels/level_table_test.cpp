// The level scripts and goal zones against the level table that the level scenes and the goal
// scenarios are written from (scripts/levels/level_table.json): the same fields in the same order,
// the same routine names, and the same switches and waits.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "platform/describe.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

engine::Json levelTable() {
    // The path starts from the test folder set at build time, so the working directory does not
    // matter.
    std::ifstream in(std::string(M120_TEST_DIR) + "/../scripts/levels/level_table.json");
    return engine::Json::parse(in);
}

// Takes the keys in the order the JSON object yields them and ignores the paths; the order checks
// rest on this.
std::vector<std::string> names(const engine::Json& fields) {
    std::vector<std::string> out;
    for (const auto& [name, path] : fields.items()) out.push_back(name);
    return out;
}

/// A level root carrying `part`'s component, each scene-object field aimed at a child of its own name.
class PartWorld {
  public:
    // Keeps a reference to the part, so the caller's table must outlive this object.
    explicit PartWorld(const engine::Json& part) : part_(part) {
        engine::Json component = {{"type", part["type"]}};
        engine::Json children = engine::Json::array();
        for (const std::string& field : names(part["fields"])) {
            // The mission button gets no child and its field stays unset; expectAfter() skips it
            // in the same way.
            if (field == "missionbtn") continue;
            // The path and the child's name both come from the field name, which is how
            // expectAfter() finds the object again. Each child carries a renderer so that "hidden"
            // can be checked.
            component[field] = "Level/" + field;
            children.push_back(
                {{"name", field}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}});
        }
        engine::Json scene = {
            {"objects", {{{"name", "Level"}, {"components", {component}}, {"children", children}}}}};
        EXPECT_TRUE(w.loadScene(scene.dump()));
        // The component is recognised by its registered type, not by its place in the list. If
        // none matches, behaviour stays null, which the tests check before using it.
        type = app::gameRegistry().find(part["type"].get<std::string>());
        for (const auto& c : w.object("/Level").components())
            if (app::gameRegistry().find(typeid(*c)) == type)
                behaviour = dynamic_cast<engine::Behaviour*>(c.get());
    }

    /// Applies `switches` to the expected states and compares them with the scene.
    void expectAfter(const engine::Json& switches, const std::string& when) {
        // The expected states add up over the calls, so each call also checks that objects not
        // named this time kept their earlier state.
        for (const auto& s : switches) {
            const std::string text = s.get<std::string>();
            // Splits at the first space: "Map off" gives the field "Map" and the turn "off".
            const std::string field = text.substr(0, text.find(' '));
            const std::string turn = text.substr(text.find(' ') + 1);
            if (turn == "hidden")
                hidden_[field] = true;
            else
                active_[field] = turn == "on";
        }
        for (const std::string& field : names(part_["fields"])) {
            if (field == "missionbtn") continue;
            engine::SceneObject& o = w.object("/Level/" + field);
            // A field that no step has named yet must still be active, as the scene made it.
            EXPECT_EQ(o.activeSelf(), active_.count(field) ? active_[field] : true)
                << part_["type"] << " " << field << " " << when;
            // Looking up an unnamed field adds it as false, so its renderer is expected to be on.
            EXPECT_EQ(o.getComponent<engine::MeshRenderer>()->enabled(), !hidden_[field])
                << part_["type"] << " " << field << " renderer " << when;
        }
    }

    TestWorld w;
    const engine::TypeInfo* type = nullptr;
    // Points at a component owned by w, so it is valid only as long as w is.
    engine::Behaviour* behaviour = nullptr;

  private:
    const engine::Json& part_;
    std::map<std::string, bool> active_, hidden_;
};

void expectFieldsInOrder(const engine::Json& part) {
    const engine::TypeInfo* type = app::gameRegistry().find(part["type"].get<std::string>());
    // Inside a helper this ends only the helper; the caller goes on with the next part.
    ASSERT_NE(type, nullptr) << part["type"];
    std::vector<std::string> registered;
    for (const auto& f : type->fields) registered.push_back(f.name);
    const std::vector<std::string> table = names(part["fields"]);
    // Cuts off only extra registered fields: with 6 registered and 4 in the table, the first 4 are
    // compared. With 3 registered and 4 in the table nothing is cut and the comparison fails.
    registered.resize(std::min(registered.size(), table.size()));  // Level1's private inputs follow
    EXPECT_EQ(registered, table) << part["type"];
}

TEST(LevelTable, ScriptsAndZonesRegisterTheTablesFieldsInOrder) {
    const engine::Json table = levelTable();
    for (const auto& [level, parts] : table.items()) {
        expectFieldsInOrder(parts["script"]);
        if (parts.contains("zone")) expectFieldsInOrder(parts["zone"]);
    }
}

// Walks each script through its first frame, LateStart and intro in one world, stopping early
// where the row has no such stage.
TEST(LevelTable, ScriptsSwitchWhatTheTableSays) {
    const engine::Json table = levelTable();
    for (const auto& [level, parts] : table.items()) {
        const engine::Json& script = parts["script"];
        PartWorld p(script);
        ASSERT_NE(p.behaviour, nullptr) << script["type"];
        p.w.frames(1);
        p.expectAfter(script["firstFrame"], "on the first frame");
        if (!script.contains("lateStart")) continue;
        // Calls the handler directly, as the button's field is unset in this world.
        p.w->callHandler(*p.behaviour, "LateStart", std::nullopt);
        p.expectAfter(script["lateStart"], "at LateStart");
        if (!script.contains("intro")) {
            // A script that has a LateStart but no intro must not register any routine.
            EXPECT_TRUE(p.type->routines.empty()) << script["type"];
            continue;
        }
        const engine::Json& intro = script["intro"];
        ASSERT_NE(p.type->routine(intro["routine"].get<std::string>()), nullptr) << script["type"];
        // Goes 0.1 s past the wait, so a wait of 2 advances 2.1 s.
        p.w.advance(intro["wait"].get<double>() + 0.1);
        p.expectAfter(intro["after"], "after the intro");
    }
}

TEST(LevelTable, ZonesSwitchWhatTheTableSaysAndWaitItsTime) {
    const engine::Json table = levelTable();
    for (const auto& [level, parts] : table.items()) {
        if (!parts.contains("zone")) continue;
        const engine::Json& zone = parts["zone"];
        PartWorld p(zone);
        ASSERT_NE(p.behaviour, nullptr) << zone["type"];
        p.w.frames(1);
        p.expectAfter(zone["firstFrame"], "on the first frame");
        // Starts the routine by name, without anything entering the zone. The closing steps are
        // checked straight afterwards, so they must run within this call and not a frame later.
        ASSERT_TRUE(p.behaviour->startRoutine(zone["routine"].get<std::string>(), std::nullopt))
            << zone["type"];
        p.expectAfter(zone["closing"], "at the entry");
        p.w.advance(zone["wait"].get<double>() - 0.1);
        // With no new steps this checks that nothing has changed 0.1 s before the wait ends; the
        // next 0.2 s takes it 0.1 s past the end.
        p.expectAfter(engine::Json::array(), "during the wait");
        p.w.advance(0.2);
        p.expectAfter(zone["afterwards"], "after the wait");
    }
}

}  // namespace
