#include "platform/engine/application.h"

// Links on the desktop: the system's handler opens them (xdg-open), started without a shell. The
// browser's is application_launch_web.cpp.
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/log.h"

extern char** environ;

namespace engine {

bool Application::launch(const std::string& url) {
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::error("app: cannot start xdg-open for " + url);
        ++failedLinks_;
        return false;
    }
    launched_.push_back(pid);
    reapLaunched();
    return true;
}

void Application::reapLaunched() {
    // xdg-open usually hands the URL over and exits; collect it so no zombie stays behind. One still
    // running when the game ends is left to the system (waiting could hold up quitting).
    std::vector<int> running;
    for (int pid : launched_) {
        int status = 0;
        const int reaped = waitpid(pid, &status, WNOHANG);
        if (reaped == 0)
            running.push_back(pid);
        else if (reaped == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            Log::error("app: the system could not open a link (xdg-open failed)");
            ++failedLinks_;
        }
    }
    launched_ = std::move(running);
}

}  // namespace engine
