#include "app/scenario.h"

namespace app {

// Each package that scenarios drive adds its commands here.
const std::vector<ScenarioCommand>& scenarioExtensions() {
    static const std::vector<ScenarioCommand> list = [] {
        std::vector<ScenarioCommand> all;
        return all;
    }();
    return list;
}

}  // namespace app
