#pragma once
// The game's log: exact texts at three levels, fanned out to the sinks that are attached.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    /// Receives every line written while the sink is attached.
    virtual void write(const LogLine& line) = 0;
};

/// `text` with its control characters written out (a newline as \n, an escape as \x1b, a C1 control
/// as \u0085), so that untrusted text can neither start a line of its own nor drive a terminal.
std::string escapeControls(std::string_view text);

/// The process-wide log. Sinks attach and detach themselves (see ScopedLogSink). Every line reaches the
/// sinks with its control characters escaped: logged text often holds what a feed, a scene or a link
/// brought in.
class Log {
  public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Attaches a sink the caller keeps owning; detach it before it dies.
    static void attach(LogSink* sink);
    static void detach(LogSink* sink);
};

/// Attaches a sink for the lifetime of this object.
class ScopedLogSink {
  public:
    explicit ScopedLogSink(LogSink& sink) : sink_(&sink) { Log::attach(sink_); }
    ~ScopedLogSink() { Log::detach(sink_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

  private:
    LogSink* sink_;
};

/// Prints "[level] text" lines to standard error, those of level `least` and above.
class StderrLogSink : public LogSink {
  public:
    explicit StderrLogSink(LogLevel least = LogLevel::Info) : least_(least) {}
    void write(const LogLine& line) override;

  private:
    LogLevel least_;
};

/// Writes "[level] text" lines to a file, opened on construction: appended to it, or replacing what it
/// held.
class FileLogSink : public LogSink {
  public:
    enum class Mode { Append, Replace };
    /// Opens `path` without waiting on it: a FIFO, a socket or a folder is refused (a device such as
    /// /dev/null is taken).
    explicit FileLogSink(const std::string& path, Mode mode = Mode::Append);
    ~FileLogSink() override;
    bool isOpen() const { return file_ != nullptr; }
    /// Why the file is not open ("is a FIFO, not a file", "Permission denied").
    const std::string& error() const { return error_; }
    void write(const LogLine& line) override;

  private:
    std::FILE* file_ = nullptr;
    std::string error_;
};

/// Keeps every line in memory, for tests and the scenario runner.
class CaptureLogSink : public LogSink {
  public:
    void write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
