#include "app/scenario.h"

namespace app {

void addCoreCommands(std::vector<ScenarioCommand>& all);
void addFlowCommands(std::vector<ScenarioCommand>& all);
void addRenderCommands(std::vector<ScenarioCommand>& all);
void addPhysicsCommands(std::vector<ScenarioCommand>& all);
void addHttpCommands(std::vector<ScenarioCommand>& all);
void addSettingsCommands(std::vector<ScenarioCommand>& all);

// The one table of the scenario language: the core's commands, then each package's (one line each).
const std::vector<ScenarioCommand>& scenarioCommands() {
    static const std::vector<ScenarioCommand> list = [] {
        std::vector<ScenarioCommand> all;
        addCoreCommands(all);
        addFlowCommands(all);
        addRenderCommands(all);
        addPhysicsCommands(all);
        addHttpCommands(all);
        addSettingsCommands(all);
        return all;
    }();
    return list;
}

}  // namespace app
