#pragma once
// The window face: running the game's frames in real time in a window.
#include "platform/engine.h"

namespace app {

/// Runs frames in real time until the window is closed or the game quits. `maxFrames` < 0: no limit.
void runWindowLoop(engine::World& world, int maxFrames = -1);

}  // namespace app
