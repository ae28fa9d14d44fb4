#pragma once
// The persistent key-value store: integers by key in a JSON file, flushed atomically.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/durable_file.h"
#include "platform/engine/result.h"

namespace engine {

class KeyValueStore {
  public:
    /// Loads `path` (an empty path keeps the store in memory only), a symbolic link's target being the
    /// file read and written. A regular file that is not the store's format (see parse) is set aside
    /// as "PATH.corrupt-N" with a warning, and the store starts from the last good copy ("PATH.bak")
    /// or empty. Anything else is left as it is and the store keeps its values for this run only
    /// (readOnly): a folder, FIFO, socket or device at the path, a file that cannot be read, a file
    /// another running copy of the game holds. Loading takes time linear in the file's size.
    explicit KeyValueStore(std::string path = {});
    /// Carries out a requested flush.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    /// Writes the store to its file atomically and durably (temporary file, fsync, exchanged with the
    /// file, which becomes the last good copy, one fsync of the folder). Returns false, with an error
    /// line, when it cannot, and false silently while read-only. When the file already holds exactly
    /// these values (loaded clean and unchanged, or flushed since) it writes nothing and returns true.
    bool flush();
    /// Asks for a flush soon, so that writes made one after another coalesce into one flush: the world
    /// carries it out at the end of the frame, after a scene load and when it closes. A store opened
    /// on the same file meanwhile carries it out first, so no reader of the file sees older values.
    void requestFlush();
    bool flushRequested() const { return flushRequested_; }
    /// Flushes when one was requested; true when none was or the write succeeded.
    bool flushIfRequested();

    const std::string& path() const { return path_; }
    /// True when nothing is written this run; readOnlyReason says why.
    bool readOnly() const { return file_ && file_->readOnly(); }
    const std::string& readOnlyReason() const;
    /// How many flushes have written the files (the browser face copies the store's folder to the
    /// browser's lasting storage after each).
    int flushesWritten() const { return flushesWritten_; }
    /// Keys and values in the order the keys were first written.
    const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }

    /// Test seam: called after each step of a flush (see DurableFile::faultHook); throwing from it
    /// simulates the process dying at that point.
    std::function<void(std::string_view step)> faultHook;

  private:
    void load();
    /// The store's format: one JSON object of keys to 32-bit integers, nothing nested, nothing after it
    /// (no NUL bytes either). Anything else is refused with the reason and the place.
    static Result<std::vector<std::pair<std::string, int>>> parse(const std::string& text);
    void reindex();

    std::string path_;
    std::unique_ptr<DurableFile> file_;  // null for a store in memory only
    std::string normalPath_;             // compares stores on the same file
    bool flushRequested_ = false;
    bool unwritten_ = true;  // false while the file holds exactly the entries and has a last good copy
    int flushesWritten_ = 0;
    std::vector<std::pair<std::string, int>> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // key -> position in entries_
};

/// The default store location: $XDG_DATA_HOME/mission120/prefs.json (or ~/.local/share/...).
std::string defaultStorePath();

}  // namespace engine
