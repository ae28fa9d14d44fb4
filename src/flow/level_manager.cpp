/*
 * Settles which level is played at the scene's first frame, from the test fields or the stored
 * preference, then moves the player to that level's spawn and activates its root. Level numbers
 * count from 1 and the vectors from 0, so level n uses element n - 1 of both, and the range check
 * has to come before either lookup.
 */
#include "flow/level_manager.h"

#include "flow/preferences.h"
#include "platform/describe.h"

void LevelManager::onFirstFrame() {
    // The test number is stored as well, so readers of the preference see the same level as
    // curLevel.
    if (testLevel) {
        curLevel = testLevelNum;
        Preferences::Instance().Level(testLevelNum);
    } else {
        curLevel = Preferences::Instance().Level();
    }
    // A stored level the scene does not hold would index past the arrays: play level 1 and store it,
    // so completion, unlocking and the next-level button agree with what is played.
    if (curLevel < 1 || curLevel > levelCount()) {
        // Without roots there is no level 1 to fall back on, and Levels[curLevel - 1] below would
        // read past the end.
        if (levelCount() == 0) {
            engine::Log::error("LevelManager: the scene holds no level roots; no level is played");
            return;
        }
        engine::Log::error("LevelManager: stored level " + std::to_string(curLevel) + " is outside 1 to " +
                           std::to_string(levelCount()) + "; playing level 1");
        curLevel = 1;
        Preferences::Instance().Level(1);
    }
    if (Player && respawnPlayer) {
        // playerSpawns may be shorter than Levels: with 8 spawns, level 9 gets null here, the
        // player stays put and the level still starts.
        engine::SceneObject* spawn =
            curLevel <= static_cast<int>(playerSpawns.size()) ? playerSpawns[curLevel - 1].get() : nullptr;
        if (spawn) {
            Player->transform().setPosition(spawn->transform().position());
            Player->transform().setRotation(spawn->transform().rotation());
        } else {
            engine::Log::error("LevelManager: level " + std::to_string(curLevel) +
                               " has no player spawn point");
        }
    }
    if (engine::SceneObject* root = Levels[curLevel - 1].get())
        root->setActive(true);
    else
        engine::Log::error("LevelManager: level " + std::to_string(curLevel) + " has no root object");
    engine::Log::info("level " + std::to_string(Preferences::Instance().Level()));
}

void LevelManager::describe(engine::Describe<LevelManager>& d) {
    d.field("Levels", &LevelManager::Levels)
        .field("Player", &LevelManager::Player)
        .field("respawnPlayer", &LevelManager::respawnPlayer)
        .field("playerSpawns", &LevelManager::playerSpawns)
        .field("curLevel", &LevelManager::curLevel)
        .field("testLevel", &LevelManager::testLevel)
        .field("testLevelNum", &LevelManager::testLevelNum);
}
