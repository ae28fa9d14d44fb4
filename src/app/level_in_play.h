#pragma once
// A level in play, for the GamePlay frame figures of the desktop (bench/startup_bench) and of the
// browser (the page's ?bench=LEVEL): the level chosen through the store, its briefing closed and its
// mission started, the player pushing forward (walking, or driving at half throttle) from seven
// seconds before the measured frames (past the intros).
#include <cstddef>

#include "platform/engine.h"

namespace app {

/// Loads GamePlay at `level` in `world` (a fresh store) and plays it into the measured part; the
/// objects in the scene, or 0 when GamePlay does not load.
std::size_t startLevelInPlay(engine::World& world, int level);

}  // namespace app
