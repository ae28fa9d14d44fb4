#pragma once
// A folder of the fuzz run's own under /tmp, removed when the run ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct FuzzTempDir {
    std::filesystem::path path;
    explicit FuzzTempDir(const std::string& name) {
        std::string pattern = "/tmp/mission120-fuzz-" + name + "-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~FuzzTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
