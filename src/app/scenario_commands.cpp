#include "app/scenario.h"

namespace app {

void addFlowCommands(std::vector<ScenarioCommand>& all);
void addRenderCommands(std::vector<ScenarioCommand>& all);
void addPhysicsCommands(std::vector<ScenarioCommand>& all);
void addHttpCommands(std::vector<ScenarioCommand>& all);

// Each package that scenarios drive adds its commands here.
const std::vector<ScenarioCommand>& scenarioExtensions() {
    static const std::vector<ScenarioCommand> list = [] {
        std::vector<ScenarioCommand> all;
        addFlowCommands(all);
        addRenderCommands(all);
        addPhysicsCommands(all);
        addHttpCommands(all);
        return all;
    }();
    return list;
}

}  // namespace app
