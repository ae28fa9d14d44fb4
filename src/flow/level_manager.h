#pragma once
// Activates the root of the level to play and puts the player at that level's spawn point.
#include <vector>

#include "platform/engine_fwd.h"

class LevelManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Levels;
    engine::Ref<engine::SceneObject> Player;
    bool respawnPlayer = false;
    std::vector<engine::Ref<engine::SceneObject>> playerSpawns;
    int curLevel = 1;
    bool testLevel = false;
    int testLevelNum = 1;

    /// The number of levels of the game.
    int levelCount() const { return static_cast<int>(Levels.size()); }

    void onFirstFrame() override;

    static void describe(engine::Describe<LevelManager>& d);
};
