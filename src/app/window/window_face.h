#pragma once
// The window face: running the game's frames in real time in a window.
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/window/window.h"

namespace engine {
class RenderModule;
}

namespace app {

/// A world with the modules of the window face (the window, sound, the same frame modules); null,
/// with an error line, when no window opens. The window opens fullscreen or at the size the world's
/// settings give, with vsync when both `window` and the settings ask for it.
std::unique_ptr<engine::World> createWindowWorld(const engine::Registry& registry,
                                                 engine::WorldOptions options,
                                                 const engine::WindowOptions& window = {});

/// The game's emblem in the sizes a desktop picks the window's icon from.
std::vector<engine::WindowIcon> emblemIcons();

/// What the window face adds beside the drawing: the window's keyboard, mouse and gamepad into the
/// input package, and the packages' frame layers (minimap insets, the simulated ads on screen).
void addWindowModules(engine::World& world, engine::RenderModule& render);

/// Runs frames in real time until the window is closed or the game quits. `maxFrames` < 0: no limit.
void runWindowLoop(engine::World& world, int maxFrames = -1);

}  // namespace app
