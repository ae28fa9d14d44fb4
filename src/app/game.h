#pragma once
// Building the game: every registered type, and a world with the engine modules of a face.
#include <filesystem>
#include <memory>

#include "platform/engine.h"

namespace levels {
struct LevelTable;
}

namespace app {

/// The length of a frame where the game steps time itself: headless runs and scenarios.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
/// The application identifier the store links and the cross-promotion feed know the game by.
inline constexpr const char* kAppIdentifier = "com.mission120.game";
/// The window's title.
inline constexpr const char* kWindowTitle = "Mission 120";

/// Registers the engine's components and every behaviour of the game, the level scripts and goal
/// zones under the names the level table gives.
void registerAllTypes(engine::Registry& registry, const levels::LevelTable& levels);

/// The registry of a run on the content in `contentDir`, with the levels of its level table (none for
/// a content folder without one); an error names the table's file and the place.
engine::Result<std::unique_ptr<engine::Registry>> makeGameRegistry(const std::filesystem::path& contentDir);

/// The source tree's level table and the registry of its content, for tests, benches and fuzzers,
/// each made once; a table that cannot be read ends the program with its error.
const levels::LevelTable& sourceLevelTable();
const engine::Registry& gameRegistry();

/// Runs each frame's GUI pass headless, through a scripted GUI.
class HeadlessGuiModule : public engine::EngineModule {
  public:
    explicit HeadlessGuiModule(engine::World& world) : world_(world) {}
    void draw() override;
    engine::ScriptedGui& gui() { return gui_; }

  private:
    engine::World& world_;
    engine::ScriptedGui gui_;
};

/// A world with the modules of the headless face, known by the game's identifier and playing its sounds.
std::unique_ptr<engine::World> createHeadlessWorld(const engine::Registry& registry,
                                                   engine::WorldOptions options);

/// The engine modules both faces run, in frame order (packages add theirs here, one line each).
void addFrameModules(engine::World& world);

}  // namespace app
