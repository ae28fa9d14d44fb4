#include "platform/engine/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string errorText(int error) {
    return std::strerror(error);
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Swaps two names in one step where the system can (Linux's renameat2); elsewhere (the browser's
// file system) there is no exchange, and the caller takes the way without it.
bool exchangeNames(const fs::path& a, const fs::path& b) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `bytes` to `temp`, a name of our own next to the file, and closes it: empty on success, else
// why not (the temporary file is gone again). A link or anything but a regular file at that name is
// refused, not followed or waited on.
std::string writeTemp(const fs::path& temp, std::string_view bytes, Durability durability) {
    const int fd = ::open(
        temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return temp.string() + ": " + errorText(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return temp.string() + " is " + kindOf(st.st_mode) + ", not a file";
    }
    bool ok = writeAll(fd, bytes) && (durability == Durability::Atomic || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return {};
    ::unlink(temp.c_str());
    return temp.string() + ": " + errorText(error);
}

fs::path tempFor(const fs::path& target) {
    return fs::path(target.string() + ".tmp");
}

}  // namespace

FileText readRegularFile(const fs::path& file, std::size_t maxBytes) {
    FileText found;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return found;
        found.status = FileText::Status::Unreadable;
        found.reason = errorText(errno);
        return found;
    }
    if (!S_ISREG(st.st_mode)) {
        found.status = FileText::Status::NotAFile;
        found.reason = kindOf(st.st_mode);
        return found;
    }
    // O_NONBLOCK: should a FIFO be swapped in after the check, opening it does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        found.status = FileText::Status::Unreadable;
        found.reason = errorText(errno);
        return found;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        found.status = FileText::Status::NotAFile;
        found.reason = kindOf(st.st_mode);
        return found;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        found.status = FileText::Status::TooLarge;
        found.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return found;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since fstat; read on up to the limit.
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            found.status = FileText::Status::Unreadable;
            found.reason = errorText(error);
            return found;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        found.status = FileText::Status::TooLarge;
        found.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return found;
    }
    text.resize(got);
    found.status = FileText::Status::Read;
    found.text = std::move(text);
    return found;
}

fs::path resolveLinks(const fs::path& path) {
    fs::path p = path;
    // A loop of links ends here; the write then fails on the link itself.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.lexically_normal();
}

Result<fs::path> writeFileAtomically(const fs::path& file, std::string_view bytes, Durability durability) {
    const fs::path target = resolveLinks(file);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Error{file.string() + " is " + kindOf(st.st_mode) + ", not a file"};
    const fs::path temp = tempFor(target);
    if (std::string why = writeTemp(temp, bytes, durability); !why.empty()) return Error{why};
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Error{target.string() + ": " + errorText(error)};
    }
    if (durability == Durability::Durable) syncFolder(target.parent_path());
    return target;
}

namespace {
// The locks this process holds, by target. Never destroyed, so a store that outlives the statics at
// exit still lets go of its lock.
std::map<std::string, std::weak_ptr<void>>& heldLocks() {
    static auto* locks = new std::map<std::string, std::weak_ptr<void>>;
    return *locks;
}
}  // namespace

// One lock file per target; every DurableFile of this process on that target shares it. The last one
// to let go takes the target off the held locks, so a process that opens store after store (the test
// runner, a soak) keeps no trace of the closed ones.
struct DurableFile::Lock {
    Lock(int descriptor, std::string heldAs) : fd(descriptor), key(std::move(heldAs)) {}
    ~Lock() {
        ::close(fd);
        heldLocks().erase(key);
    }
    int fd;
    std::string key;
};

std::size_t DurableFile::locksHeld() {
    return heldLocks().size();
}

DurableFile::DurableFile(std::string path, std::string logPrefix)
    : path_(std::move(path)), prefix_(std::move(logPrefix)), target_(resolveLinks(path_)) {}

DurableFile::~DurableFile() = default;

void DurableFile::refuse(std::string reason, bool asError) {
    readOnlyReason_ = std::move(reason);
    const std::string line = prefix_ + ": " + readOnlyReason_ + "; changes are kept for this run only";
    asError ? Log::error(line) : Log::warning(line);
}

DurableFile::Loaded DurableFile::load(const Parse& parse) {
    constexpr std::size_t kMaxBytes = 64u << 20;
    FileText found = readRegularFile(target_, kMaxBytes);
    if (found.status == FileText::Status::NotAFile) {
        refuse(path_ + " is " + found.reason + ", not a file; it is left as it is", true);
        return Loaded::Nothing;
    }
    if (found.status == FileText::Status::Unreadable) {
        refuse("cannot read " + path_ + " (" + found.reason +
                   "); it and its last good copy are left as they are",
               true);
        return Loaded::Nothing;
    }
    takeLock();
    if (found.status == FileText::Status::Missing) return loadLastGoodCopy(parse);
    const std::string why = found.status == FileText::Status::TooLarge ? found.reason : parse(found.text);
    if (why.empty()) {
        fileIsGood_ = true;
        return Loaded::File;
    }
    if (readOnly()) {
        Log::warning(prefix_ + ": " + path_ + " is corrupt (" + why +
                     "); left to the copy of the game that holds it");
        return loadLastGoodCopy(parse);
    }
    const std::string aside = setAside();
    Log::warning(prefix_ + ": " + path_ + " is corrupt (" + why + "); set aside as " +
                 (aside.empty() ? std::string("nothing, it could not be moved") : aside));
    const Loaded copy = loadLastGoodCopy(parse);
    if (copy == Loaded::LastGoodCopy)
        Log::warning(prefix_ + ": recovered from the last good copy " + path_ + ".bak");
    else
        Log::warning(prefix_ + ": starting empty");
    return copy;
}

DurableFile::Loaded DurableFile::loadLastGoodCopy(const Parse& parse) {
    const FileText copy = readRegularFile(target_.string() + ".bak", 64u << 20);
    if (copy.status != FileText::Status::Read || !parse(copy.text).empty()) return Loaded::Nothing;
    return Loaded::LastGoodCopy;
}

bool DurableFile::hasLastGoodCopy() const {
    struct stat st {};
    return ::stat((target_.string() + ".bak").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DurableFile::takeLock() {
    if (lock_) return true;
    if (readOnly()) return false;
    auto& locks = heldLocks();
    if (const auto it = locks.find(target_.string()); it != locks.end()) {
        lock_ = std::static_pointer_cast<Lock>(it->second.lock());
        return true;
    }
    std::error_code ec;
    if (!target_.parent_path().empty()) fs::create_directories(target_.parent_path(), ec);
    const std::string lockFile = target_.string() + ".lock";
    const int fd =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        refuse("cannot keep " + path_ + " (" + lockFile + ": " + errorText(errno) + ")", true);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            refuse(path_ + " is in use by another running copy of the game", false);
        else
            refuse("cannot lock " + path_ + " (" + errorText(error) + ")", true);
        return false;
    }
    lock_ = std::make_shared<Lock>(fd, target_.string());
    locks[target_.string()] = lock_;
    return true;
}

std::string DurableFile::setAside() {
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = target_.string() + ".corrupt-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return ::rename(target_.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

bool DurableFile::write(const std::string& text) {
    if (readOnly() || !takeLock()) return false;
    std::error_code ec;
    const fs::path folder = target_.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    const fs::path temp = tempFor(target_);
    if (std::string why = writeTemp(temp, text, Durability::Durable); !why.empty()) {
        Log::error(prefix_ + ": cannot write " + why);
        return false;
    }
    if (faultHook) faultHook("temp-written");
    const std::string backup = target_.string() + ".bak";
    // The file being replaced becomes the last good copy: exchanged with the new one, it needs no
    // write of its own, and a reader never finds the name empty.
    bool replaced = false;
    if (fileIsGood_ && exchangeNames(temp, target_)) {
        replaced = true;
        if (faultHook) faultHook("renamed");
        if (::rename(temp.c_str(), backup.c_str()) == 0 && faultHook) faultHook("backup-kept");
    } else if (fileIsGood_ && ::rename(target_.c_str(), backup.c_str()) == 0) {
        // A file system without exchange: for a moment only the last good copy is there, which
        // the next load reads.
        if (faultHook) faultHook("backup-kept");
    }
    if (!replaced) {
        if (::rename(temp.c_str(), target_.c_str()) != 0) {
            Log::error(prefix_ + ": cannot replace " + target_.string() + ": " + errorText(errno));
            ::unlink(temp.c_str());
            return false;
        }
        if (faultHook) faultHook("renamed");
    }
    // The first write (or the first after the copy went) has no older file to keep: it copies itself.
    if (!hasLastGoodCopy()) {
        const fs::path copyTemp = tempFor(backup);
        if (writeTemp(copyTemp, text, Durability::Durable).empty()) {
            if (::rename(copyTemp.c_str(), backup.c_str()) != 0) ::unlink(copyTemp.c_str());
            if (faultHook) faultHook("backup-copied");
        }
    }
    syncFolder(folder);
    if (faultHook) faultHook("folder-synced");
    fileIsGood_ = true;
    return true;
}

}  // namespace engine
