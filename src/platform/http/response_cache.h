#pragma once
// The download cache: bodies of http and https responses with the validators that let the client ask
// the server only whether they changed. Each entry is URL-HASH.meta (the URL and its validators) and
// URL-HASH.body, written atomically; the folder keeps at most kMaxEntries, the least recently stored
// going first.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace http {

class ResponseCache {
  public:
    static constexpr std::size_t kMaxEntries = 64;

    struct Entry {
        std::string etag;
        std::string lastModified;
        std::string body;
    };

    /// An empty folder keeps nothing.
    void setDir(std::filesystem::path dir) { dir_ = std::move(dir); }
    bool enabled() const { return !dir_.empty(); }

    /// The kept copy of `url`, when there is one and it is whole.
    std::optional<Entry> find(const std::string& url, std::size_t maxBytes) const;
    /// Keeps `entry` for `url` (only when it has a validator to ask with).
    void store(const std::string& url, const Entry& entry);

  private:
    std::filesystem::path fileFor(const std::string& url, const char* ending) const;
    void prune();

    std::filesystem::path dir_;
};

}  // namespace http
