/*
 * Takes the gameplay scene from a stored level number to a player seated in the vehicle. Opening
 * the level comes first, because taking the wheel only lets time pass and, in level 1, moves the
 * figure.
 */
#include "support/level_play.h"

#include <gtest/gtest.h>

#include "flow/mission_ui.h"
#include "levels/player/vehicle_entry.h"

namespace testing_support {

std::string levelRoot(int level) {
    return "/Levels/Level" + std::to_string(level);
}

void openLevel(TestWorld& w, int level) {
    w->store().setInt("level", level);
    w->store().setInt("levelUnlock", level);
    // A failed assertion returns from this function only, and the caller runs on.
    ASSERT_TRUE(w->loadSceneNow("GamePlay"));
    w.frames(2);
    w->findObjectOfType<MissionUI>()->btnCloseBriefing();
    if (auto* button = w->findByPath(levelRoot(level) + "/LevelCanvas/MissionButton"))
        button->getComponent<engine::Button>()->click();
}

void takeTheWheel(TestWorld& w, int level) {
    // Levels 2 and 3 hand the car over 6 s after the mission button, level 4 10 s after the start.
    w.advance(level == 4 ? 10.5 : 6.5);
    if (level != 1) return;
    const std::string root = levelRoot(1);
    // Level 1 needs the figure placed 2 units from the car before GetIn.
    w.object(root + "/Player")
        .transform()
        .setPosition(w.object(root + "/Car").transform().position() + engine::Vec3(-2, 0, 0));
    w.frames(2);
    w->findObjectOfType<VehicleEntry>()->GetIn();
    w.frames(2);
    ASSERT_TRUE(w->findObjectOfType<VehicleEntry>()->isSeated());
}

}  // namespace testing_support
