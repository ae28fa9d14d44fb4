/*
 * Steps a world by fixed 1/60 s frames into the middle of a level. One frame runs after the load,
 * then a single pass counts the objects and closes the briefing, and only then is the mission
 * button clicked. The held axes last through 420 frames, 420 / 60 = 7 seconds.
 */
#include "app/level_in_play.h"

#include <string>

#include "app/game.h"
#include "platform/input.h"

namespace app {

std::size_t startLevelInPlay(engine::World& world, int level) {
    world.store().setInt("level", level);
    world.store().setInt("levelUnlock", 9);
    if (!world.loadSceneNow("GamePlay")) return 0;
    world.runFrame(static_cast<float>(kFrameSeconds));
    // Counted before the mission starts, so objects made or removed during play do not change the
    // figure.
    std::size_t objects = 0;
    world.visitObjects([&](engine::SceneObject& o) {
        ++objects;
        for (const auto& c : o.components())
            if (c->typeName() == "MissionUI") world.callHandler(*c, "btnCloseBriefing", {});
        return true;
    });
    const std::string levelRoot = "Levels/Level" + std::to_string(level);
    if (engine::SceneObject* start = world.findByPath(levelRoot + "/LevelCanvas/MissionButton"))
        if (auto* button = start->getComponent<engine::Button>()) button->click();
    if (auto* in = input::inputOf(world)) {
        in->holdAxis("Vertical", 0.6f);
        in->holdAxis("Throttle", 0.5f);
    }
    for (int i = 0; i < 420; ++i) world.runFrame(static_cast<float>(kFrameSeconds));
    return objects;
}

}  // namespace app
