#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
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

void Log::write(LogLevel level, std::string_view text) {
    const LogLine line{level, std::string(text)};
    // A sink may detach another while we write; walk a copy.
    const auto current = sinks();
    for (LogSink* s : current) s->write(line);
}

void Log::attach(LogSink* sink) {
    sinks().push_back(sink);
}

void Log::detach(LogSink* sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void StderrLogSink::write(const LogLine& line) {
    if (line.level < least_) return;
    std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
}

FileLogSink::FileLogSink(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Append ? "a" : "w")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
    std::fflush(file_);
}

bool CaptureLogSink::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace engine
