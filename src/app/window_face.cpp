/*
 * Attaches window input and two drawing layers to a world and runs that world's frames against the
 * real clock. Both functions depend on a render module: addWindowModules is handed one, while
 * runWindowLoop looks it up in the world and returns at once without it.
 */
#include "app/window_face.h"

#include <algorithm>
#include <chrono>

#include "platform/ads/ad_screen.h"
#include "platform/engine/render/render_module.h"
#include "platform/input.h"
#include "platform/minimap/minimap_inset.h"

namespace app {

void addWindowModules(engine::World& world, engine::RenderModule& render) {
    world.addModule(std::make_unique<input::WindowInput>(world, render.window()));
    render.addLayer(minimap::makeInsetLayer(world));
    render.addLayer(ads::makeAdScreenLayer(world));
}

void runWindowLoop(engine::World& world, int maxFrames) {
    auto* render = world.module<engine::RenderModule>();
    if (!render) return;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        // Checked before each frame, so a quit requested during one frame prevents the next.
        if (render->closeRequested() || world.app().quitRequested()) break;
        const auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) must not arrive as one huge step.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1.0f / 1000.0f, 0.1f);
        last = now;
        world.runFrame(dt);
    }
}

}  // namespace app
