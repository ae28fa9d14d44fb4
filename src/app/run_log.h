#pragma once
// Where a game run's log goes: standard error, the --log file, and the last run's log kept for a
// player's bug report.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace app {

/// $XDG_STATE_HOME/mission120/last-run.log (~/.local/state/... without it).
std::string lastRunLogPath();

/// The log sinks of one run, attached while it lives: standard error (every line when `verbose`, else
/// warnings and errors), the file `logFile` (appended, when given) and, when `keepLastRun`, the last
/// run's log (replaced at each start). A last-run log that cannot be written is a warning, not an error.
class RunLog {
  public:
    struct Options {
        bool verbose = false;
        bool printToStderr = true;
        std::string logFile;
        bool keepLastRun = false;
    };
    /// The sinks, or an error line when `logFile` cannot be opened.
    static std::unique_ptr<RunLog> open(const Options& options, std::string& error);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

  private:
    RunLog() = default;
    std::optional<engine::StderrLogSink> stderr_;
    std::unique_ptr<engine::FileLogSink> file_;
    std::unique_ptr<engine::FileLogSink> lastRun_;
    std::vector<std::unique_ptr<engine::ScopedLogSink>> scopes_;
};

}  // namespace app
