// Scenario commands of the input and physics packages: axis, key, and the collider/renderer kinds of
// 'expect enabled'.
#include <cfloat>
#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace app {

namespace {

// "@SELECTOR.FIELD": the axis name held in a string field.
std::optional<ScenarioFailure> axisName(ScenarioContext& ctx, const std::string& word, std::string& name) {
    // A word without the leading @ is the axis name itself, and nothing is looked up.
    if (word.empty() || word[0] != '@') {
        name = word;
        return std::nullopt;
    }
    const std::string ref = word.substr(1);
    // Splits at the last dot because a type name may hold dots itself: `@Level_3.PArking.axis`
    // gives the selector `Level_3.PArking` and the field `axis`. A dot in first place would leave
    // the selector empty, so it is refused.
    const auto dot = ref.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return ScenarioFailure{2, "expected @SELECTOR.FIELD, got " + word};
    const std::string selector = ref.substr(0, dot), field = ref.substr(dot + 1);
    auto t = ctx.resolve(selector);
    if (!t) return ScenarioFailure{1, "expected " + selector + " to select something, got nothing"};
    // The component the selector chose goes first, so its field wins over one of the same name
    // elsewhere on the object. It appears again in the full list, which does no harm because the
    // search stops at the first component that has the field.
    std::vector<engine::Component*> candidates;
    if (t->component) candidates.push_back(t->component);
    for (const auto& c : t->object->components()) candidates.push_back(c.get());
    for (engine::Component* c : candidates) {
        // Components without type information are passed over, as they have no fields to look up
        // by name.
        const engine::TypeInfo* info = c->typeInfo();
        const engine::FieldInfo* f = info ? info->field(field) : nullptr;
        if (!f) continue;
        // The field is read as the command runs, so the axis is the one it names at that moment.
        // The first component that has the field decides: if the value is not a string the command
        // fails, even if a later component has a string field of that name.
        const engine::Json v = f->write(c);
        if (!v.is_string()) return ScenarioFailure{2, "field " + field + " does not hold an axis name"};
        name = v.get<std::string>();
        return std::nullopt;
    }
    return ScenarioFailure{2, selector + " has no field " + field};
}

// Colliders are recognised by their base class, renderers by the end of their type name:
// `MeshRenderer` has 12 characters, and the last 8 are "Renderer". The length test comes first so
// that the subtraction cannot wrap around for short names. Any other kind must equal the type name
// exactly, so naming a base type does not match types derived from it.
bool kindMatches(const engine::Component& c, const std::string& kind) {
    if (kind == "collider") return dynamic_cast<const engine::Collider*>(&c) != nullptr;
    const std::string_view type = c.typeName();
    if (kind == "renderer") return type.size() >= 8 && type.substr(type.size() - 8) == "Renderer";
    return type == kind;
}

using Check = std::optional<std::string>;
using Ctx = ScenarioCheckContext;

// The empty word is refused first, which lets the next line read its first character. A lone @ is
// refused as well, so memberFault is handed at least one character after the @.
Check checkAxis(const Ctx& ctx, const ScenarioArgs& w) {
    if (w[0].empty() || w[0] == "@") return "expected an axis NAME or @SELECTOR.FIELD, got " + w[0];
    if (w[0][0] == '@')
        if (auto f = memberFault(ctx.registry(), w[0].substr(1))) return f;
    // The bounds keep the value within what a float can hold, since the run narrows it: 1e39 is a
    // valid double but is refused here.
    if (!w.within(1, -FLT_MAX, FLT_MAX)) return "expected a number, got " + w[1];
    return std::nullopt;
}

Check checkKey(const Ctx&, const ScenarioArgs& w) {
    if (!w.whole(0, 1, 65535)) return "expected a key code, got " + w[0];
    if (w[1] != "down" && w[1] != "up") return "expected down or up, got " + w[1];
    return std::nullopt;
}

// COMPONENT is one of the two kinds or a registered type.
Check checkEnabled(const Ctx& ctx, const ScenarioArgs& w) {
    if (auto f = selectorFault(ctx.registry(), w[0])) return f;
    // A misspelt type is caught here as a fault of the script, instead of surfacing during the run
    // as a component the object lacks.
    if (w[1] != "renderer" && w[1] != "collider" && !ctx.registry().find(w[1]))
        return "expected renderer, collider or a registered type, got " + w[1];
    if (w[2] != "true" && w[2] != "false") return "expected true or false";
    return std::nullopt;
}

}  // namespace

// Registers the commands with their runs written in place. They return code 2 when the world has
// no input module, and code 1 when the game's state is not what the script expected.
void addPhysicsCommands(std::vector<ScenarioCommand>& all) {
    all.push_back(
        {"axis",
         2,
         2,
         {{"axis NAME VALUE",
           "hold an input axis at VALUE until changed; NAME may be `@SELECTOR.FIELD`, the axis named "
           "by a string field"}},
         checkAxis,
         [](ScenarioContext& ctx, const ScenarioArgs& w) -> std::optional<ScenarioFailure> {
             std::string name;
             // The name is filled in only when axisName returns no failure, so it must not be used
             // before this test.
             if (auto f = axisName(ctx, w[0], name)) return f;
             input::InputModule* in = input::inputOf(ctx.world());
             if (!in) return ScenarioFailure{2, "this world has no input"};
             in->holdAxis(name, static_cast<float>(*w.number(1)));
             return std::nullopt;
         }});
    all.push_back({"key",
                   2,
                   2,
                   {{"key CODE down|up", "press or release a key (engine key code numbers)"}},
                   checkKey,
                   [](ScenarioContext& ctx, const ScenarioArgs& w) -> std::optional<ScenarioFailure> {
                       input::InputModule* in = input::inputOf(ctx.world());
                       if (!in) return ScenarioFailure{2, "this world has no input"};
                       in->setKey(static_cast<int>(*w.whole(0, 1, 65535)), w[1] == "down");
                       return std::nullopt;
                   }});
    all.push_back(
        {"expect enabled",
         3,
         3,
         {{"expect enabled SELECTOR COMPONENT true|false",
           "the object's component of that type (`renderer` and `collider` match any kind; else a type name "
           "such as `BoxCollider`, `Canvas`, `Button` or a behaviour type) is (not) enabled"}},
         checkEnabled,
         [](ScenarioContext& ctx, const ScenarioArgs& w) -> std::optional<ScenarioFailure> {
             auto t = ctx.resolve(w[0]);
             if (!t) return ScenarioFailure{1, "expected " + w[0] + " to select something, got nothing"};
             const bool want = w[2] == "true";
             // The first matching component settles the result. On an object with an enabled
             // collider followed by a disabled one, `collider false` fails, because the second is
             // not looked at.
             for (const auto& c : t->object->components()) {
                 if (!kindMatches(*c, w[1])) continue;
                 if (c->enabled() == want) return std::nullopt;
                 return ScenarioFailure{1, "expected " + w[0] + " " + w[1] + " enabled " + w[2] + ", got " +
                                               (c->enabled() ? "true" : "false")};
             }
             // A missing component fails for `false` too: absent does not count as disabled.
             return ScenarioFailure{1, "expected " + w[0] + " to have a " + w[1] + ", got none"};
         }});
}

}  // namespace app
