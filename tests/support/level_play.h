#pragma once
// Level test support: a level of the gameplay scene opened as a player opens it, and the player at the
// wheel once the level hands the vehicle over.
#include <string>

#include "support/test_world.h"

namespace testing_support {

/// "/Levels/LevelN".
std::string levelRoot(int level);
/// Loads the gameplay scene on level `level`, closes the briefing and presses the mission button.
void openLevel(TestWorld& w, int level);
/// Then waits out the level's intro and, in level 1, walks the figure to the car and gets in.
void takeTheWheel(TestWorld& w, int level);

}  // namespace testing_support
