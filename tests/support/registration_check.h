#pragma once
// Checks that behaviours' fields, handlers and routines are reachable by their names in the game's
// registry, as scenes, scenarios and the developer overlay reach them.
#include <vector>

namespace support {

struct RegisteredNames {
    const char* type;
    std::vector<const char*> fields{}, operations{}, routines{};
};

/// One failure per missing type, field, handler (`operations`) or routine.
void expectRegistered(const std::vector<RegisteredNames>& all);

}  // namespace support
