#include "platform/engine/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;
using StoreJson = nlohmann::ordered_json;

std::string defaultStorePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mission120/prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mission120/prefs.json";
    return "mission120-prefs.json";
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return defaultValue;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = value;
            return;
        }
    entries_.emplace_back(std::string(key), value);
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

void KeyValueStore::deleteKey(std::string_view key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; }),
                   entries_.end());
}

void KeyValueStore::deleteAll() { entries_.clear(); }

std::optional<std::vector<std::pair<std::string, int>>> KeyValueStore::parse(const std::string& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    StoreJson doc;
    try {
        doc = StoreJson::parse(text.str());
    } catch (const StoreJson::parse_error& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int>> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
            why = "the value of '" + it.key() + "' is not a 32-bit integer";
            return std::nullopt;
        }
        out.emplace_back(it.key(), v.get<int>());
    }
    return out;
}

std::string KeyValueStore::setAside(const std::string& file) {
    for (int n = 1; n < 10000; ++n) {
        const std::string target = file + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        fs::rename(file, target, ec);
        return ec ? std::string() : target;
    }
    return {};
}

void KeyValueStore::load() {
    std::error_code ec;
    const std::string backup = path_ + ".bak";
    if (!fs::exists(path_, ec)) {
        // The main file only goes missing by hand; a good copy still counts.
        if (fs::exists(backup, ec)) {
            std::string why;
            if (auto good = parse(backup, why)) entries_ = std::move(*good);
        }
        return;
    }
    std::string why;
    if (auto good = parse(path_, why)) {
        entries_ = std::move(*good);
        return;
    }
    const std::string aside = setAside(path_);
    Log::warning("store: " + path_ + " is corrupt (" + why + "); set aside as " +
                 (aside.empty() ? std::string("nothing, it could not be moved") : aside));
    std::string whyBackup;
    if (auto good = parse(backup, whyBackup)) {
        entries_ = std::move(*good);
        Log::warning("store: recovered from the last good copy " + backup);
    } else {
        Log::warning("store: starting empty");
    }
}

namespace {
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool KeyValueStore::writeAtomically(const std::string& target, const std::string& text) {
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("store: cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        Log::error("store: cannot write " + temp + ": " + std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (faultHook) faultHook("temp-written");
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Log::error("store: cannot replace " + target + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (faultHook) faultHook("renamed");
    syncFolder(fs::path(target).parent_path());
    return true;
}

bool KeyValueStore::flush() {
    if (path_.empty()) return true;
    std::error_code ec;
    const fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    StoreJson doc = StoreJson::object();
    for (const auto& [k, v] : entries_) doc[k] = v;
    const std::string text = doc.dump(2) + "\n";
    if (!writeAtomically(path_, text)) return false;
    return writeAtomically(path_ + ".bak", text);
}

}  // namespace engine
