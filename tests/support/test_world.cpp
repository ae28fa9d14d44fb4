/*
 * Runs a headless world for a test, with its store in a fresh temporary folder so that worlds do
 * not share saved state. Log capture starts before the world is created, and the world is
 * destroyed before the capture and the folder it uses. Time moves only when a test runs frames.
 */
#include "support/test_world.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "platform/describe.h"

#include <cmath>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/mission120-test-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) throw std::runtime_error("cannot make a temporary folder");
    path_ = dir;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TestWorld::TestWorld(const engine::Registry& registry, std::filesystem::path contentDir) : scope_(capture_) {
    engine::WorldOptions options;
    options.contentDir = std::move(contentDir);
    options.storePath = (temp_ / "prefs.json").string();
    world_ = app::createHeadlessWorld(registry, std::move(options));
}

bool TestWorld::loadScene(const std::string& json, const std::string& file) {
    engine::Json doc;
    try {
        doc = engine::Json::parse(json);
    } catch (const engine::Json::parse_error& e) {
        ADD_FAILURE() << "test scene is not JSON: " << e.what();
        return false;
    }
    return world_->loadSceneFromJson(doc, file);
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) world_->runFrame(static_cast<float>(app::kFrameSeconds));
}

void TestWorld::advance(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small subtraction keeps a
    // rounding error just above a whole number from adding a frame.
    frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

engine::SceneObject& TestWorld::object(const std::string& path) {
    engine::SceneObject* o = world_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace testing_support
