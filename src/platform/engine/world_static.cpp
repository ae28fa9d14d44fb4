/*
 * Collects reset callbacks in one process-wide list and runs them in the order added, keeping them
 * for the next call.
 */
#include "platform/engine/world_static.h"

#include <vector>

namespace engine::world_statics {

namespace {
std::vector<std::function<void()>>& clears() {
    // Built on first use, so an add during another file's static initialisation never meets an
    // unconstructed list.
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void add(std::function<void()> clear) {
    clears().push_back(std::move(clear));
}

void clearAll() {
    for (const auto& clear : clears()) clear();
}

}  // namespace engine::world_statics
