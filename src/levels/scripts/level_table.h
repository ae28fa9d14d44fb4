#pragma once
// The level table (content/level_table.json), the facts of every level's script and goal zone: the
// registered name, the fields in declaration order, what each switches and when, and the waits. The
// level generators read the same file to write the scenes and their scenarios; the game registers one
// LevelScript and one GoalZone under each name the table gives, each with its level's settings.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levels/scripts/step.h"
#include "platform/engine_fwd.h"

namespace levels {

/// What a script watches every frame: the car's controls (through CarControls' axis names; nothing
/// while there are none) or the climb axis.
enum class Input { Gas, Brake, Handbrake, Left, Right, Climb };

/// "FIELD off at INPUT" hides an object once that input is used; "FIELD on at INPUT" shows one.
struct InputStep {
    std::size_t field = 0;
    bool show = false;
    Input input = Input::Gas;
};

struct ScriptSettings {
    std::string type;
    /// The scene-configured fields, in declaration order.
    std::vector<std::string> fields;
    /// The field holding the mission button; a script without one starts no countdown.
    std::optional<std::size_t> missionButton;
    Steps firstFrame;
    /// The level's own step at the first click of the mission button, before the countdown.
    Steps lateStart;
    /// A log line that step writes first, if not empty.
    std::string lateStartLog;
    struct Intro {
        std::string routine;
        /// Started on the first frame, else by the mission button.
        bool atFirstFrame = false;
        float wait = 0;
        Steps after;
    };
    std::optional<Intro> intro;
    std::vector<InputStep> inputs;

    /// Whether it reads the car's controls, whose readings it then registers as working fields.
    bool readsCarInputs() const;
};

struct ZoneSettings {
    std::string type;
    std::vector<std::string> fields;
    /// The registered name of the closing sequence.
    std::string routine;
    /// The closing-animation objects the level starts without.
    Steps firstFrame;
    /// At the entry, before the closing sequence.
    Steps entry;
    /// The zone's own box collider goes off at the entry, so it fires once.
    bool once = false;
    /// Step 1, the wait (scaled seconds), and step 4 after the level is reported complete.
    Steps closing;
    float wait = 0;
    Steps afterwards;
};

struct LevelTable {
    std::vector<ScriptSettings> scripts;
    std::vector<ZoneSettings> zones;
};

/// Reads the table; an error names the file and the JSON path ("FILE: /3/zone/closing/2: ...").
engine::Result<LevelTable> readLevelTable(const std::filesystem::path& file);

/// Where a content folder holds its table.
std::filesystem::path levelTableIn(const std::filesystem::path& contentDir);

/// Registers a LevelScript and a GoalZone under each name of the table.
void registerLevelBehaviours(engine::Registry& registry, const LevelTable& table);

}  // namespace levels
