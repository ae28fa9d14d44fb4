#pragma once
// Where the game's content (scenes, templates, assets) is found when no --content is given.
#include <string>
#include <vector>

namespace app {

/// The folders to look in, in order: `content` next to the program, $MISSION120_DATA_DIR, the data
/// folder of the prefix the program is installed under (`PREFIX/bin/..` or `PREFIX/games/..` +
/// `share/mission120`), the data folder of the prefix it was built for, and last the source tree's
/// folder it was built from. `programDir` is the folder of the running program ("" if unknown).
std::vector<std::string> contentCandidates(const std::string& programDir, const char* dataDirEnv);

/// The first candidate that holds a scene build order (`scenes/build.json`), or "" when none does.
std::string findContentDir(const std::vector<std::string>& candidates);

/// The folder of the running program, from /proc/self/exe; "" where that cannot be read.
std::string programDir();

}  // namespace app
