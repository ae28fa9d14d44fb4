/*
 * Turns the JSON level table into script and zone settings, then registers a behaviour type for
 * each. TableReader resolves field names to indices while it reads, so a script's or zone's fields
 * must be read before its steps. After a fault it keeps going with default values but remembers
 * only the first message, and the half-read settings are dropped. readLevelTable returns either a
 * complete table or that one error, and registerLevelBehaviours takes the finished table.
 */
#include "levels/scripts/level_table.h"

#include <map>
#include <set>
#include <sstream>

#include "levels/scripts/goal_zone.h"
#include "levels/scripts/level_script.h"
#include "platform/engine.h"

namespace levels {

// Climb has its own axis and needs no car, so a list with only climb gives false, as does an empty
// one, while gas and climb together give true.
bool ScriptSettings::readsCarInputs() const {
    for (const InputStep& s : inputs)
        if (s.input != Input::Climb) return true;
    return false;
}

namespace {

using engine::Json;
namespace json = engine::json;

// "onto" is not listed because it takes a second field; steps() handles it by its three words.
const std::map<std::string, Turn> kTurns = {{"off", Turn::Off}, {"on", Turn::On}, {"hidden", Turn::Hidden}};
const std::map<std::string, Input> kInputs = {
    {"gas", Input::Gas},   {"brake", Input::Brake}, {"handbrake", Input::Handbrake},
    {"left", Input::Left}, {"right", Input::Right}, {"climb", Input::Climb}};

// A missing or non-string value gives no words, which the callers then reject by word count along
// with the JSON path. Splitting on whitespace makes repeated spaces harmless.
std::vector<std::string> wordsOf(const Json* j) {
    std::vector<std::string> words;
    if (!j || !json::isString(*j)) return words;
    std::istringstream in(json::toString(*j));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

/// Reads the parts of the table, keeping the first fault with the JSON path where it is.
class TableReader {
  public:
    explicit TableReader(std::string file) : file_(std::move(file)) {}

    bool failed() const { return !error_.empty(); }
    engine::Error error() const { return {error_}; }

    // Only the first fault is kept, because later ones may merely follow from the default values
    // used after it. An empty path is shown as "/".
    void fail(const std::string& at, const std::string& why) {
        if (error_.empty()) error_ = file_ + ": " + (at.empty() ? "/" : at) + ": " + why;
    }

    // Reads every part even after a fault and decides at the end. The reader is shared by the
    // whole table, so an earlier fault also makes this return nothing.
    std::optional<ScriptSettings> script(const Json& j, const std::string& at) {
        ScriptSettings s;
        s.type = text(j, "type", at, true);
        s.fields = fields(j, at);
        // The key may be absent, but once present it must be a non-empty string naming one of the
        // fields.
        if (json::find(j, "missionButton"))
            s.missionButton = field(text(j, "missionButton", at, true), s.fields, at + "/missionButton");
        s.firstFrame = steps(j, "firstFrame", s.fields, at);
        s.lateStart = steps(j, "lateStart", s.fields, at);
        s.lateStartLog = text(j, "lateStartLog", at, false);
        if (const Json* i = json::find(j, "intro")) s.intro = intro(*i, s.fields, at + "/intro");
        s.inputs = inputs(j, s.fields, at);
        // LevelScript listens for LateStart only when it has a mission button, so without one
        // these steps would never be reached. An intro that starts at the first frame needs no
        // button.
        if (!s.missionButton && (!s.lateStart.empty() || (s.intro && !s.intro->atFirstFrame)))
            fail(at, "a step at the mission button needs a \"missionButton\"");
        if (failed()) return std::nullopt;
        return s;
    }

    // Type, fields, routine and wait are required. The step lists may be left out and are then
    // empty, and without "once" the setting keeps its default.
    std::optional<ZoneSettings> zone(const Json& j, const std::string& at) {
        ZoneSettings z;
        z.type = text(j, "type", at, true);
        z.fields = fields(j, at);
        z.routine = text(j, "routine", at, true);
        z.firstFrame = steps(j, "firstFrame", z.fields, at);
        z.entry = steps(j, "entry", z.fields, at);
        if (const Json* once = json::find(j, "once")) {
            if (!json::isBool(*once)) fail(at + "/once", "expected true or false");
            // fail() only records the fault and does not leave the function, so the type is tested
            // again before the value is converted.
            z.once = json::isBool(*once) && json::toBool(*once);
        }
        z.closing = steps(j, "closing", z.fields, at);
        z.wait = seconds(j, "wait", at);
        z.afterwards = steps(j, "afterwards", z.fields, at);
        if (failed()) return std::nullopt;
        return z;
    }

  private:
    // A missing required key is reported at the enclosing object, a wrong value at the key itself.
    // An empty string passes only where the text is optional.
    std::string text(const Json& j, const char* key, const std::string& at, bool required) {
        const Json* v = json::find(j, key);
        if (!v) {
            if (required) fail(at, std::string("expected \"") + key + "\"");
            return {};
        }
        if (!json::isString(*v) || (required && json::toString(*v).empty())) {
            fail(at + "/" + key, "expected a name");
            return {};
        }
        return json::toString(*v);
    }

    // The number is mandatory, and both limits are accepted. The 0 returned after a fault never
    // reaches a table, since the fault discards the settings.
    float seconds(const Json& j, const char* key, const std::string& at) {
        const Json* v = json::find(j, key);
        if (!v || !json::isNumber(*v) || json::toNumber(*v) < 0 || json::toNumber(*v) > 3600) {
            fail(at + "/" + key, "expected seconds from 0 to 3600");
            return 0;
        }
        return static_cast<float>(json::toNumber(*v));
    }

    // The field names in declaration order (the values are where the scene's objects stand, for the
    // generators).
    std::vector<std::string> fields(const Json& j, const std::string& at) {
        std::vector<std::string> out;
        const Json* f = json::find(j, "fields");
        if (!f || !json::isObject(*f)) {
            fail(at + "/fields", "expected the fields by name");
            return out;
        }
        // A name's position in this list becomes its index in the steps and in the script's
        // fields_, so the order matters. Returning true continues to the next member.
        json::forEachMember(*f, [&](const std::string& name, const Json&) {
            out.push_back(name);
            return true;
        });
        return out;
    }

    // With the fields A and B, "B" gives 1. An unknown name gives 0, which is also a valid index,
    // so only failed() tells the two apart.
    std::size_t field(const std::string& name, const std::vector<std::string>& fields,
                      const std::string& at) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == name) return i;
        fail(at, "no field '" + name + "'");
        return 0;
    }

    // The strings of a list, each read by `read` with its JSON path.
    template <class Read>
    void eachWord(const Json& j, const char* key, const std::string& at, Read read) {
        // An absent list is no fault and simply yields no steps.
        const Json* list = json::find(j, key);
        if (!list) return;
        if (!json::isArray(*list)) {
            fail(at + "/" + key, "expected a list of steps");
            return;
        }
        // Positions count from 0, so the first step of level 2's script is reported at
        // "/2/script/firstFrame/0".
        for (std::size_t i = 0; i < json::size(*list); ++i)
            read(wordsOf(&json::at(*list, i)), at + "/" + key + "/" + std::to_string(i));
    }

    // "FIELD on|off|hidden" or "FIELD onto FIELD".
    Steps steps(const Json& j, const char* key, const std::vector<std::string>& fields,
                const std::string& at) {
        // With fields A, B and C, "A onto C" becomes {0, Onto, 2} and "B off" becomes {1, Off, 0},
        // where the last number is only filler. A two-word step with "onto" is rejected.
        Steps out;
        eachWord(j, key, at, [&](const std::vector<std::string>& w, const std::string& here) {
            if (w.size() == 3 && w[1] == "onto")
                out.push_back({field(w[0], fields, here), Turn::Onto, field(w[2], fields, here)});
            else if (w.size() == 2 && kTurns.count(w[1]))
                out.push_back({field(w[0], fields, here), kTurns.at(w[1]), 0});
            else
                fail(here, "expected \"FIELD on\", \"FIELD off\", \"FIELD hidden\" or \"FIELD onto FIELD\"");
        });
        return out;
    }

    // "FIELD on|off at INPUT".
    std::vector<InputStep> inputs(const Json& j, const std::vector<std::string>& fields,
                                  const std::string& at) {
        // With Hint at index 3, "Hint off at gas" becomes {3, false, Gas}. "hidden" is not
        // accepted here, because an input step stores just show or hide.
        std::vector<InputStep> out;
        eachWord(j, "inputs", at, [&](const std::vector<std::string>& w, const std::string& here) {
            if (w.size() != 4 || (w[1] != "on" && w[1] != "off") || w[2] != "at" || !kInputs.count(w[3]))
                fail(here, "expected \"FIELD on|off at gas|brake|handbrake|left|right|climb\"");
            else
                out.push_back({field(w[0], fields, here), w[1] == "on", kInputs.at(w[3])});
        });
        return out;
    }

    // Its steps use the script's own fields, so those are passed in. Apart from a non-object,
    // faults do not stop the reading here; script() checks for them at the end.
    std::optional<ScriptSettings::Intro> intro(const Json& j, const std::vector<std::string>& fields,
                                               const std::string& at) {
        if (!json::isObject(j)) {
            fail(at, "expected an object");
            return std::nullopt;
        }
        ScriptSettings::Intro i;
        i.routine = text(j, "routine", at, true);
        const std::string starts = text(j, "starts", at, true);
        if (starts != "FirstFrame" && starts != "LateStart")
            fail(at + "/starts", "expected FirstFrame or LateStart");
        // Any other word also gives false, but the fault recorded just above keeps such settings
        // out of the table.
        i.atFirstFrame = starts == "FirstFrame";
        i.wait = seconds(j, "wait", at);
        i.after = steps(j, "after", fields, at);
        return i;
    }

    std::string file_;
    std::string error_;
};

}  // namespace

engine::Result<LevelTable> readLevelTable(const std::filesystem::path& file) {
    auto read = engine::readJsonData(file);
    if (!read) return engine::Error{read.error()};
    const Json& doc = **read;
    TableReader reader(file.string());
    if (!json::isObject(doc)) return engine::Error{file.string() + ": /: expected the levels by number"};
    LevelTable table;
    // Scripts and zones share one set of names because both are registered by type in the same
    // registry.
    std::set<std::string> names;
    json::forEachMember(doc, [&](const std::string& number, const Json& level) {
        const std::string at = "/" + number;
        // Members are looked up only in an object; for any other value both pointers stay null and
        // the check below reports the level.
        const Json* script = json::isObject(level) ? json::find(level, "script") : nullptr;
        const Json* zone = json::isObject(level) ? json::find(level, "zone") : nullptr;
        if (!json::isObject(level) || (script && !json::isObject(*script)) ||
            (zone && !json::isObject(*zone))) {
            reader.fail(at, "expected a level's script and zone, each an object");
            return false;
        }
        if (script)
            if (auto s = reader.script(*script, at + "/script")) {
                // The name is copied into the set before the settings are moved away. A duplicate
                // is still appended, but the recorded fault means the table is not returned.
                if (!names.insert(s->type).second)
                    reader.fail(at + "/script/type", "'" + s->type + "' is named twice");
                table.scripts.push_back(std::move(*s));
            }
        if (zone)
            if (auto z = reader.zone(*zone, at + "/zone")) {
                if (!names.insert(z->type).second)
                    reader.fail(at + "/zone/type", "'" + z->type + "' is named twice");
                table.zones.push_back(std::move(*z));
            }
        // Returning false ends the walk, so levels after the first faulty one are not read.
        return !reader.failed();
    });
    if (reader.failed()) return reader.error();
    return table;
}

std::filesystem::path levelTableIn(const std::filesystem::path& contentDir) {
    return contentDir / "level_table.json";
}

// Each type gets its own shared copy of its settings, so the table need not outlive this call.
void registerLevelBehaviours(engine::Registry& registry, const LevelTable& table) {
    for (const ScriptSettings& s : table.scripts)
        LevelScript::registerAs(registry, std::make_shared<const ScriptSettings>(s));
    for (const ZoneSettings& z : table.zones)
        GoalZone::registerAs(registry, std::make_shared<const ZoneSettings>(z));
}

}  // namespace levels
