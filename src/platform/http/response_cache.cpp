/*
 * Keeps downloaded bodies on disk as pairs of files whose names share a hash of the URL. Storing
 * writes the body, then the meta file, then trims the folder; finding goes the other way, reading
 * the meta file first and returning the body when its hash matches. No index is held in memory, so
 * the folder's contents decide each lookup.
 */
#include "platform/http/response_cache.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/durable_file.h"

namespace http {

namespace fs = std::filesystem;

namespace {
// Mixes in the bytes one at a time, wrapping modulo 2^64. The result serves as file name and as
// body check, so changing it turns stored entries into misses.
std::string hashOf(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit back, which keeps leading zeros: 0x2f becomes fourteen zeros and
    // then 2f.
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15];
    return out;
}
}  // namespace

fs::path ResponseCache::fileFor(const std::string& url, const char* ending) const {
    return dir_ / (hashOf(url) + ending);
}

std::optional<ResponseCache::Entry> ResponseCache::find(const std::string& url, std::size_t maxBytes) const {
    if (!enabled()) return std::nullopt;
    const engine::FileText meta = engine::readRegularFile(fileFor(url, ".meta"), 64 * 1024);
    if (meta.status != engine::FileText::Status::Read) return std::nullopt;
    const auto j = nlohmann::json::parse(meta.text, nullptr, false);
    // Text that does not parse gives a discarded value, which is no object. The URL is compared
    // because two URLs may share a hash.
    if (!j.is_object() || j.value("url", std::string()) != url) return std::nullopt;
    Entry entry;
    entry.etag = j.value("etag", std::string());
    entry.lastModified = j.value("lastModified", std::string());
    engine::FileText body = engine::readRegularFile(fileFor(url, ".body"), maxBytes);
    // Two running copies may store the same URL at once: a body that is not the one its meta file
    // describes is not served.
    if (body.status != engine::FileText::Status::Read || hashOf(body.text) != j.value("hash", std::string()))
        return std::nullopt;
    entry.body = std::move(body.text);
    return entry;
}

void ResponseCache::store(const std::string& url, const Entry& entry) {
    if (!enabled() || (entry.etag.empty() && entry.lastModified.empty())) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const nlohmann::json meta = {{"url", url},
                                 {"etag", entry.etag},
                                 {"lastModified", entry.lastModified},
                                 {"hash", hashOf(entry.body)}};
    // The body goes first: a meta file only ever names a body that is there whole.
    if (!engine::writeFileAtomically(fileFor(url, ".body"), entry.body, engine::Durability::Atomic)) return;
    // With replace, bytes that are not valid UTF-8 become U+FFFD where dump would otherwise throw.
    if (!engine::writeFileAtomically(fileFor(url, ".meta"),
                                     meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                     engine::Durability::Atomic))
        return;
    prune();
}

void ResponseCache::prune() {
    std::vector<std::pair<fs::file_time_type, fs::path>> metas;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec))
        if (entry.path().extension() == ".meta") metas.emplace_back(entry.last_write_time(ec), entry.path());
    if (metas.size() <= kMaxEntries) return;
    std::sort(metas.begin(), metas.end());
    // The oldest come first after the sort. With 66 meta files, i takes 0 and 1.
    for (std::size_t i = 0; i + kMaxEntries < metas.size(); ++i) {
        fs::path body = metas[i].second;
        body.replace_extension(".body");
        fs::remove(metas[i].second, ec);
        fs::remove(body, ec);
    }
}

}  // namespace http
