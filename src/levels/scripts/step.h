#pragma once
// What a level's script or goal zone does to its scene objects, held as data in the level table: a
// step names a field and what happens to the object it holds, and a list of steps runs in order.
#include <cstddef>
#include <vector>

#include "platform/engine_fwd.h"

namespace levels {

using ObjectRef = engine::Ref<engine::SceneObject>;

enum class Turn {
    Off,
    On,
    /// Its renderers off: a marker that stays active but unseen.
    Hidden,
    /// Tweened onto the world position and rotation of the object a second field holds.
    Onto,
};

/// "FIELD on", "FIELD off", "FIELD hidden", "FIELD onto FIELD"; fields by their place in the schema.
struct Step {
    std::size_t field = 0;
    Turn turn = Turn::Off;
    std::size_t onto = 0;
};
using Steps = std::vector<Step>;

/// Runs the steps in order on the objects `fields` hold; an empty field is skipped.
void runSteps(const Steps& steps, const std::vector<ObjectRef>& fields);

}  // namespace levels
