// The progress store's load: any file is either read or set aside, and what was read writes back and
// reads again as the same entries.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempDir dir("store");
    for (const auto& entry : fs::directory_iterator(dir.path)) fs::remove(entry.path());
    const std::string file = (dir.path / "prefs.json").string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::KeyValueStore store(file);
    if (store.entries().empty()) return 0;
    if (!store.flush()) std::abort();
    engine::KeyValueStore again(file);
    if (again.entries() != store.entries()) std::abort();
    return 0;
}
