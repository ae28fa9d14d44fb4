/*
 * Puts the game together: a registry that knows its types, and worlds fitted with the modules that
 * run them. A registry comes either from a chosen content folder, with a bad level table handed
 * back as an error, or from the source tree's table, built once and shared, where a bad table ends
 * the program. Both go through the same registration function, so they differ only in their
 * levels. A headless world is then built on a registry and given sound, the common frame modules
 * and a GUI pass.
 */
#include "app/game.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_sounds.h"
#include "app/meshes/game_meshes.h"

#include "drone/drone_types.h"
#include "flow/countdown_beeps.h"
#include "flow/game_manager.h"
#include "flow/key_navigation.h"
#include "flow/level_stars.h"
#include "flow/main_menu.h"
#include "flow/notice.h"
#include "flow/preferences.h"
#include "flow/scene_flow.h"
#include "flow/settings_menu.h"
#include "flow/time_left_label.h"
#include "flow/ui_animations.h"
#include "levels/level_types.h"
#include "levels/vehicles/vehicle_effects.h"
#include "levels/vehicles/vehicle_sound.h"
#include "levels/vehicles/wake.h"
#include "monetisation/admob_mediation.h"
#include "monetisation/cross_promo.h"
#include "monetisation/promo_views.h"
#include "platform/ads.h"
#include "platform/engine/physics/physics_module.h"
#include "platform/engine/render/particles.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/minimap.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

namespace app {

// The one list of registrations behind both kinds of registry; a type added here reaches both. The
// level table matters only to the last call.
void registerAllTypes(engine::Registry& registry, const levels::LevelTable& levels) {
    // The game's subsystems add their registration calls here as they arrive.
    registerDroneTypes(registry);
    engine::registerUiTypes(registry);
    registerFlowTypes(registry);
    registerMenuTypes(registry);
    registerSceneFlowTypes(registry);
    registerUiAnimationTypes(registry);
    registerKeyNavigationTypes(registry);
    registerNoticeTypes(registry);
    registerSettingsMenuTypes(registry);
    registerTimeLeftLabelTypes(registry);
    registerLevelStarsTypes(registry);
    registerCountdownBeepsTypes(registry);
    registerVehicleSoundTypes(registry);
    registerVehicleEffectsTypes(registry);
    registerWakeTypes(registry);
    registerMonetisationTypes(registry);
    registerPromoTypes(registry);
    registerPromoViewTypes(registry);
    engine::registerPhysicsTypes(registry);
    input::registerInputTypes(registry);
    engine::registerRenderTypes(registry);
    engine::registerAnimationTypes(registry);
    vehicle::registerVehicleTypes(registry);
    minimap::registerMinimapTypes(registry);
    registerLevelTypes(registry, levels);
}

engine::Result<std::unique_ptr<engine::Registry>> makeGameRegistry(const std::filesystem::path& contentDir) {
    levels::LevelTable levels;
    const std::filesystem::path file = levels::levelTableIn(contentDir);
    std::error_code ec;
    // A folder without a level table is not an error: `levels` stays empty and registration goes
    // on. A failed check counts as absent too, since `ec` is not looked at.
    if (std::filesystem::exists(file, ec)) {
        auto table = levels::readLevelTable(file);
        if (!table) return engine::Error{table.error()};
        levels = std::move(*table);
    }
    auto registry = std::make_unique<engine::Registry>();
    registerAllTypes(*registry, levels);
    return registry;
}

// Read on the first call and kept for the life of the program. The plain reference it returns
// leaves no way to report a failure, so an unreadable table prints its error and aborts.
const levels::LevelTable& sourceLevelTable() {
    static const levels::LevelTable table = [] {
        auto read = levels::readLevelTable(levels::levelTableIn(M120_CONTENT_DIR));
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error().c_str());
            std::abort();
        }
        return std::move(*read);
    }();
    return table;
}

const engine::Registry& gameRegistry() {
    // Built on first use, which also triggers the read of the source tree's level table; later
    // calls return the same object, so the reference stays valid while the program runs.
    static const engine::Registry registry = [] {
        engine::Registry r;
        registerAllTypes(r, sourceLevelTable());
        return r;
    }();
    return registry;
}

// Starts a new pass on the module's own GUI object before the world's GUI code runs against it.
void HeadlessGuiModule::draw() {
    gui_.beginPass();
    world_.runGuiPass(gui_);
}

std::unique_ptr<engine::World> createHeadlessWorld(const engine::Registry& registry,
                                                   engine::WorldOptions options) {
    // Overrides whatever the caller set; `options` is taken by value, so the caller's copy is
    // untouched.
    options.headless = true;
    auto world = std::make_unique<engine::World>(registry, std::move(options));
    world->app().setIdentifier(kAppIdentifier);
    world->addModule(std::make_unique<engine::AudioModule>(*world, gameSounds()));
    addFrameModules(*world);
    world->addModule(std::make_unique<HeadlessGuiModule>(*world));
    return world;
}

// Holds the modules that do not depend on how the world is shown. Audio and the GUI pass are left
// to the caller, which adds them around this call as createHeadlessWorld does. The modules are
// built with a reference to the world and then handed over to it.
void addFrameModules(engine::World& target) {
    engine::World* world = &target;
    world->addModule(std::make_unique<http::HttpModule>(*world));
    world->addModule(std::make_unique<PreferencesBinding>(*world));
    world->addModule(std::make_unique<ads::AdNetwork>(*world));
    world->addModule(std::make_unique<tween::TweenModule>(*world));
    world->addModule(std::make_unique<engine::ParticleModule>(*world));
    world->addModule(std::make_unique<engine::MeshLibrary>(*world, gameMeshes()));
    world->addModule(std::make_unique<input::InputModule>(*world));
    world->addModule(std::make_unique<vehicle::VehicleModule>(*world));
    world->addModule(std::make_unique<engine::PhysicsModule>(*world));
}

}  // namespace app
