#pragma once
// Files the game keeps across launches (the progress store, the settings) and files it writes once
// (screenshots): read without blocking on what is not a regular file, written atomically, set aside
// only when they are ours and cannot be parsed, and held by one running copy of the game at a time.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace engine {

/// What reading a file found.
struct FileText {
    enum class Status { Read, Missing, NotAFile, Unreadable, TooLarge };
    Status status = Status::Missing;
    /// The whole file (Read only).
    std::string text;
    /// What is there instead of a file ("a FIFO", "a folder"), or why it could not be read.
    std::string reason;
};

/// Reads a whole regular file of at most `maxBytes`. Folders, FIFOs, sockets and devices are refused
/// by their type before anything is opened or read, so none of them can hold up the caller.
FileText readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

/// `path` with every symbolic link along it followed (also one whose target does not exist yet).
std::filesystem::path resolveLinks(const std::filesystem::path& path);

/// How a write reaches the disk.
enum class Durability {
    /// The data and the rename are on disk when the write returns (two fsyncs).
    Durable,
    /// Atomic only: a crash may leave the old file, never a torn one.
    Atomic,
};

/// Writes `bytes` to `file` (links followed) through FILE.tmp in the same folder and a rename, so a
/// reader sees the old file or the new one whole. Refuses what is not a regular file; on any failure
/// the temporary file is removed and the error says what failed ("FILE: No space left on device").
/// Returns the file written.
Result<std::filesystem::path> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                  Durability durability = Durability::Durable);

/// A file kept across launches. It is resolved through symbolic links once, on construction, and then
/// read and written in its target's folder; an advisory lock (TARGET.lock) keeps it to one running
/// copy of the game (files of one process on the same target share the lock). Log lines start with
/// the prefix given ("store: ...").
class DurableFile {
  public:
    DurableFile(std::string path, std::string logPrefix);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    /// Takes a file's text; returns empty when it took it, else why the text is not the file's format.
    using Parse = std::function<std::string(const std::string& text)>;
    enum class Loaded { Nothing, File, LastGoodCopy };
    /// Hands the file's text to `parse`. A regular file that `parse` refuses is set aside as
    /// FILE.corrupt-N (the first free N) and the last good copy FILE.bak is read instead. Anything
    /// else is left exactly as it is and makes the file read-only for this run: a folder, FIFO,
    /// socket or device in its place, a file that cannot be opened, a file held by another running
    /// copy. Each case logs one line.
    Loaded load(const Parse& parse);

    /// Replaces the file with `text` durably and keeps the file it replaces as the last good copy.
    /// False, with an error line, when it cannot; false, silently, while read-only.
    bool write(const std::string& text);

    bool readOnly() const { return !readOnlyReason_.empty(); }
    /// Why nothing is written this run; empty while the file can be written.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    /// The path as given (log lines name it).
    const std::string& path() const { return path_; }
    /// The file that is read and written: the path with its links followed.
    const std::filesystem::path& target() const { return target_; }
    bool hasLastGoodCopy() const;

    /// Test seam: called after each step of a write ("temp-written" once its data is synced, "renamed",
    /// "backup-kept", "backup-copied" for a copy written and synced, "folder-synced");
    /// throwing from it simulates the process dying at that point.
    std::function<void(std::string_view step)> faultHook;

    /// How many targets this process holds a lock on now.
    static std::size_t locksHeld();

  private:
    struct Lock;
    /// Takes the advisory lock once; false (read-only, logged) when another copy holds it.
    bool takeLock();
    void refuse(std::string reason, bool asError);
    std::string setAside();
    Loaded loadLastGoodCopy(const Parse& parse);

    std::string path_;
    std::string prefix_;
    std::filesystem::path target_;
    std::string readOnlyReason_;
    std::shared_ptr<Lock> lock_;
    /// The file on disk is whole and ours (read clean or written), so a write may keep it as the copy.
    bool fileIsGood_ = false;
};

}  // namespace engine
