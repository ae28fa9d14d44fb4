#pragma once
// The game's sounds, made in code: "click" (a short tick), "engine" (a seamless motor loop), "gunfire"
// (a looped burst), "shot" (one gunshot), "rotor" (a drone's or helicopter's buzzing blades), "saucer"
// (a humming ring), "tyres" (a squeal loop), "crash", "explosion", "beep" (a countdown tick),
// "complete" and "gameover" (stings) and "music" (the menu's loop).
#include <vector>

#include "platform/engine.h"

namespace app {

/// Every generated clip of the game, for the audio module of a world.
std::vector<engine::ClipRecipe> gameSounds();

}  // namespace app
