/*
 * Lists the folders that may hold the content, most specific first, and picks the first one that
 * really has a scene build order.
 */
#include "app/content_dir.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<std::string> contentCandidates(const std::string& programDir, const char* dataDirEnv) {
    std::vector<std::string> out;
    if (!programDir.empty()) out.push_back((fs::path(programDir) / "content").string());
    if (dataDirEnv && *dataDirEnv) out.push_back(dataDirEnv);
    // With the program in /usr/games, the parent is /usr and the result /usr/share/mission120.
    if (!programDir.empty())
        out.push_back(
            (fs::path(programDir).parent_path() / "share" / "mission120").lexically_normal().string());
    out.push_back(M120_INSTALL_DATA_DIR);
    out.push_back(M120_CONTENT_DIR);
    return out;
}

std::string findContentDir(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        std::error_code ec;
        // The error code overload makes an unreadable folder a miss instead of an exception, so
        // the search goes on.
        if (fs::is_regular_file(fs::path(dir) / "scenes" / "build.json", ec)) return dir;
    }
    return {};
}

std::string programDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace app
