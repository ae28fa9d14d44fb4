/*
 * Formats log lines and hands them to the attached sinks. The level functions all go through
 * Log::write, which escapes the text once and passes the same line to each sink in order of
 * attachment. The sink list is process-wide, holds plain pointers and has no lock here, so owners
 * must detach a sink before destroying it and callers must keep threads apart themselves.
 */
#include "platform/engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
// A local static is built on first use, so a sink can attach even during the static initialisation
// of another source file.
std::vector<LogSink*>& sinks() {
    static std::vector<LogSink*> list;
    return list;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

std::string escapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls arrive UTF-8 encoded: 0xC2 then 0x80..0x9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto c1 = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[c1 >> 4];
            out += kHex[c1 & 15];
            continue;
        }
        if (c >= 0x20 && c != 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    const LogLine line{level, escapeControls(text)};
    // A sink may detach another while we write; walk a copy.
    const auto current = sinks();
    for (LogSink* s : current) s->write(line);
}

// Attaching a sink twice delivers each line to it twice; one detach removes both entries.
void Log::attach(LogSink* sink) {
    sinks().push_back(sink);
}

void Log::detach(LogSink* sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void StderrLogSink::write(const LogLine& line) {
    // Relies on the enumerators being declared in rising severity.
    if (line.level < least_) return;
    std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
}

FileLogSink::FileLogSink(const std::string& path, Mode mode) {
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader, holding the start.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // ENXIO is what a non-blocking open for writing gives on a FIFO that has no reader.
        error_ = errno == ENXIO ? std::string("is a FIFO, not a file") : std::strerror(errno);
        return;
    }
    struct stat st {};
    // A FIFO that does have a reader opens without error, so the kind is checked again on the open
    // descriptor.
    if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISDIR(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is a FIFO or socket, not a file";
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns the descriptor, and fclose in the destructor closes both.
    file_ = ::fdopen(fd, mode == Mode::Append ? "a" : "w");
    if (!file_) {
        // The message is taken before close, which may overwrite errno.
        error_ = std::strerror(errno);
        ::close(fd);
    }
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
    // Flushing after each line hands it to the system at once, so it is not lost in the stream's
    // buffer if the process crashes.
    std::fflush(file_);
}

bool CaptureLogSink::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace engine
