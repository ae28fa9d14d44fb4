/*
 * Checks links before they leave the program and keeps the tally of those that failed. openURL
 * turns away whatever isWebURL rejects, then either just logs the link in a headless run or passes
 * it to launch. A launcher that fails later adds to the same tally through reapLaunched, which
 * failedLinks runs before it answers.
 */
#include "platform/engine/application.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"

namespace engine {

const char* runtimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhonePlayer:
            return "ios";
        case RuntimePlatform::Other:
            return "other";
    }
    return "other";
}

bool isWebURL(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    // No control characters or spaces: the URL goes to another program as one argument.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::openURL(std::string_view url) {
    if (!isWebURL(url)) {
        Log::error("app: refused to open '" + std::string(url) + "': only http and https links are opened");
        ++failedLinks_;
        return false;
    }
    // Recorded before the outcome is known, so openedURLs also holds links that then fail to open,
    // but not refused ones.
    opened_.emplace_back(url);
    if (headless_) {
        const std::string* links = setting(kOpenLinksSetting);
        if (links && *links == "fail") {
            Log::error("app: could not open URL " + std::string(url));
            ++failedLinks_;
            return false;
        }
        Log::info("app: open URL " + std::string(url));
        return true;
    }
    return launch(std::string(url));
}

int Application::failedLinks() {
    if (!launched_.empty()) reapLaunched();
    return failedLinks_;
}

Application::~Application() {
    reapLaunched();
}

void Application::quit() {
    if (!quit_) Log::info("app: quit requested");
    quit_ = true;
}

}  // namespace engine
