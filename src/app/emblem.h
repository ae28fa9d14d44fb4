#pragma once
// The game's emblem, drawn in code at any size: the window's icon and the icons an install ships.
#include "platform/engine/render/picture.h"

namespace app {

/// A square picture of the emblem, `size` pixels a side (at least 1): a stopwatch face on a navy disc
/// with an orange rim, its first 120 degrees lit. Transparent outside the disc.
engine::Picture drawEmblem(int size);

}  // namespace app
