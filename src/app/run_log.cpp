/*
 * Decides where a run's log lines go and keeps the chosen sinks attached for as long as a RunLog
 * lives. open creates each sink first and then a ScopedLogSink built on it, so a sink has to stay
 * in place until its scope is gone.
 */
#include "app/run_log.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string lastRunLogPath() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mission120/last-run.log";
    // A variable that is set but empty counts as missing, so an empty HOME leads to the relative
    // name below.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/mission120/last-run.log";
    return "mission120-last-run.log";
}

std::unique_ptr<RunLog> RunLog::open(const Options& options, std::string& error) {
    std::unique_ptr<RunLog> log(new RunLog());
    if (!options.logFile.empty()) {
        log->file_ = std::make_unique<engine::FileLogSink>(options.logFile);
        if (!log->file_->isOpen()) {
            error = "mission120: cannot open the log file " + options.logFile + ": " + log->file_->error();
            return nullptr;
        }
        log->scopes_.push_back(std::make_unique<engine::ScopedLogSink>(*log->file_));
    }
    if (options.printToStderr) {
        log->stderr_.emplace(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
        log->scopes_.push_back(std::make_unique<engine::ScopedLogSink>(*log->stderr_));
    }
    if (!options.keepLastRun) return log;
    const std::string path = lastRunLogPath();
    std::error_code ec;
    // The code in ec is not read: it only keeps a failure from throwing, and isOpen below decides
    // whether the sink is attached.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    log->lastRun_ = std::make_unique<engine::FileLogSink>(path, engine::FileLogSink::Mode::Replace);
    if (log->lastRun_->isOpen())
        log->scopes_.push_back(std::make_unique<engine::ScopedLogSink>(*log->lastRun_));
    else
        engine::Log::warning("app: cannot keep this run's log in " + path);
    return log;
}

RunLog::~RunLog() {
    // Detached before the sinks close.
    scopes_.clear();
}

}  // namespace app
