// The scene loader: JSON text through the game's registry into objects, or a clean load error.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "platform/engine.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempDir dir("scene");
    static const fs::path file = dir.path / "Fuzzed.json";
    static const std::unique_ptr<engine::World> world = [] {
        engine::WorldOptions options;
        options.contentDir = M120_CONTENT_DIR;
        return app::createHeadlessWorld(app::gameRegistry(), std::move(options));
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    world->loadSceneNow(file.string());
    return 0;
}
