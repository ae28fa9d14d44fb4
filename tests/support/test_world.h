#pragma once
// TestWorld: a world built from a JSON string or in code, with frames, captured log and a store in a
// temporary folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine.h"

namespace testing_support {

/// A temporary folder removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

/// The whole text of a file ("" when it cannot be read).
std::string readText(const std::filesystem::path& file);

class TestWorld {
  public:
    /// A world over `registry` (the game's by default) with the real content folder.
    explicit TestWorld(const engine::Registry& registry = app::gameRegistry(),
                       std::filesystem::path contentDir = M120_CONTENT_DIR);

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }
    const engine::CaptureLogSink& log() const { return capture_; }
    bool logged(const std::string& text) const { return capture_.contains(text); }
    TempDir& temp() { return temp_; }

    /// Loads a scene from JSON text; false (with the error in the log) when it does not load.
    bool loadScene(const std::string& json, const std::string& file = "test.json");
    /// Runs frames of 1/60 s.
    void frames(int n = 1);
    /// Runs frames until `seconds` of unscaled time have passed.
    void advance(double seconds);
    /// The first object with this path ("/Root/Child").
    engine::SceneObject& object(const std::string& path);

  private:
    TempDir temp_;
    engine::CaptureLogSink capture_;
    engine::ScopedLogSink scope_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
