// The reference of the scenario language, written from the command table: what
// `mission120 --scenario-help` prints and docs/scenarios.md holds.
#include <sstream>

#include "app/scenario.h"

namespace app {

namespace {

// The fixed part of the reference, kept by hand, unlike the tables generated after it. Its exit
// codes 1 and 2 have to agree with the codes the commands put in their failures. As a raw string
// it is printed exactly as laid out here, and a closing bracket directly followed by a double
// quote would end it early.
const char* const kIntroduction = R"(# Scenario scripts (`.play`)

A scenario drives the whole game headless, exactly as a player and the world would, and checks what
happens. `mission120 --headless --scenario FILE.play` runs one; it exits 0 when every expectation held,
1 at the first one that did not (printing `FILE:LINE: expected …, got …`), and 2 for a script it cannot
read (unknown command, bad argument: `FILE:LINE: …`). `--prefs FILE` points the key-value store at a
file; by default a scenario gets a fresh empty store of its own. Log lines are printed to stderr as
`[info] text`, `[warning] text`, `[error] text` when `--verbose` is given.

This reference is written from the game's command table (src/app/scenario_*.cpp):
`mission120 --scenario-help` prints it, and docs/scenarios.md holds the same text.

## Syntax

One command per line; blank lines and lines starting with `#` are ignored. Words are separated by
spaces; a word in double quotes may hold spaces and `\"`. `${dir}` expands to the script's folder,
`${http}` to the base URL of the loopback server started by `serve`. A line holding a NUL byte is
refused.

The whole script is read before anything runs: an unknown command, a wrong number of words, a word a
command cannot take (a number out of its range, a selector that no registered type starts, a scene
that is not in the build) exits 2 naming the line.

## Selectors

| form | means |
|---|---|
| `Type` | the first live behaviour of a registered type (`GameManager`, `Level_3.PArking`), or its object |
| `Type.field` | the object or component that a reference field of that behaviour holds |
| `Type.field[i]` | element i of an array or list field |
| `/Root/Child/…` | an object by path from a root of a loaded scene, live or not |
| `#Tag` | the first object active in the hierarchy with that tag |

"First live" follows scene order (depth-first, the order of the scene file). A type name may itself
hold dots (`Level_3.Level3.missionbtn`): the longest registered type name that starts the selector
is the type, and the rest is the field.
)";

// A table cell: `|` stands for itself only when escaped.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Turns `on|off` into `on\|off`; unescaped, the bar would start a new column. Line breaks
        // are not handled, so help texts must stay on one line.
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// One row per usage with a help text; a usage without one joins the row above.
void writeTable(std::ostringstream& out, bool expectations) {
    out << (expectations ? "| command | holds when |\n" : "| command | effect |\n") << "|---|---|\n";
    std::string forms, help;
    // Writes the collected row, if there is one, so the first call does not produce an empty row.
    // The help text is left alone, as the caller replaces it right after flushing.
    auto flush = [&] {
        if (!forms.empty()) out << "| " << forms << " | " << cell(help) << " |\n";
        forms.clear();
    };
    for (const ScenarioCommand& c : scenarioCommands()) {
        // Keeps the expectations in one pass and everything else in the other. The space in the
        // prefix limits the match to names whose first word is exactly "expect".
        if (c.name.starts_with("expect ") != expectations) continue;
        for (const ScenarioUsage& u : c.usage) {
            // A usage with help closes the row before it and starts its own. Thus `serve` starts a
            // row, and `serve-fail`, which has no help, is added to it, giving two forms separated
            // by a comma. The first usage of each table needs a help text, or its row would have
            // an empty second cell.
            if (!u.help.empty()) {
                flush();
                help = u.help;
            }
            forms += (forms.empty() ? "`" : ", `") + cell(u.form) + "`";
        }
    }
    // The last row has no later usage to trigger its writing, so it is written here.
    flush();
}

}  // namespace

// Joins the introduction and two passes over the command table, commands first and expectations
// second. The table is read anew on each call, so a newly registered command appears without any
// change here, in the order of registration.
std::string scenarioReference() {
    std::ostringstream out;
    out << kIntroduction << "\n## Commands\n\n";
    writeTable(out, false);
    out << "\n## Expectations\n\n";
    writeTable(out, true);
    return out.str();
}

}  // namespace app
