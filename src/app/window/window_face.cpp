/*
 * Builds a world that runs in a window and drives it in real time. The world is made first because
 * its settings decide how the window opens; the render module follows, then input, the extra
 * layers, sound and the frame modules. The loop afterwards finds the render module in the world
 * again and feeds each frame the time measured since the last one.
 */
#include "app/window/window_face.h"

#include <algorithm>
#include <chrono>

#include "app/emblem.h"
#include "app/game.h"
#include "app/game_sounds.h"
#include "platform/window/ad_screen.h"
#include "platform/window/minimap_inset.h"
#include "platform/window/openal_sound.h"
#include "platform/window/render_module.h"
#include "platform/window/window_input.h"

namespace app {

std::unique_ptr<engine::World> createWindowWorld(const engine::Registry& registry,
                                                 engine::WorldOptions options,
                                                 const engine::WindowOptions& window) {
    options.headless = false;
    auto world = std::make_unique<engine::World>(registry, std::move(options));
    world->app().setIdentifier(kAppIdentifier);
    // The window opens as the player left it (or as the command line says for this run).
    engine::WindowOptions opened = window;
    if (opened.title.empty()) opened.title = kWindowTitle;
    if (opened.icons.empty()) opened.icons = emblemIcons();
    // Title and icons from the caller win when given, but the size and fullscreen state in
    // `window` are always replaced by the settings. Vsync needs both, so a caller passing false
    // keeps it off whatever the player chose.
    const engine::Settings& settings = world->settings();
    opened.fullscreen = settings.fullscreen();
    opened.width = settings.windowSize().width;
    opened.height = settings.windowSize().height;
    opened.vsync = window.vsync && settings.vsync();
    auto render = engine::RenderModule::open(*world, opened);
    // Returning here also destroys the world built above, as nothing else owns it.
    if (!render) return nullptr;
    // The window samples input before the other modules run.
    addWindowModules(*world, *world->addModule(std::move(render)));
    world->addModule(std::make_unique<engine::AudioModule>(*world, gameSounds(), engine::openSoundDevice()));
    addFrameModules(*world);
    return world;
}

std::vector<engine::WindowIcon> emblemIcons() {
    std::vector<engine::WindowIcon> icons;
    for (int size : {16, 32, 48, 128}) {
        engine::Picture p = drawEmblem(size);
        icons.push_back({p.width, p.height, std::move(p.rgba)});
    }
    return icons;
}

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
    // A limit of 0 runs no frame at all. The quit and close checks come before each step, so a
    // request made during a frame lets that frame finish and stops the next.
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (render->closeRequested() || world.app().quitRequested()) break;
        const auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) must not arrive as one huge step.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1.0f / 1000.0f, 0.1f);
        // Keeps the unclamped time, so the rest of a stall is dropped and not caught up: after 3
        // seconds the next frame gets 0.1 and the other 2.9 are lost.
        last = now;
        world.runFrame(dt);
    }
}

}  // namespace app
