#pragma once
// The running application: its identifier and platform, links, quitting and the busy indicator.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

inline const char* const kOpenLinksSetting = "open-links";

/// "android", "ios" or "other".
const char* runtimePlatformName(RuntimePlatform p);

class Application {
  public:
    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    RuntimePlatform platform() const { return platform_; }
    void setPlatform(RuntimePlatform p) { platform_ = p; }

    /// Headless runs record links instead of opening them.
    void setHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    /// Opens an http or https URL in the system browser, without a shell (xdg-open gets the URL as one
    /// argument). Other schemes are refused with an error line. Headless: recorded and logged; with the
    /// setting "open-links" at "fail" the system has nothing to open links with, as on a machine
    /// without a browser.
    bool openURL(std::string_view url);
    /// The URLs the game asked to open, oldest first.
    const std::vector<std::string>& openedURLs() const { return opened_; }
    /// How many links could not be opened so far: refused, no launcher, or a launcher that exited with
    /// a failure (noticed here, so the count may grow a while after the openURL call).
    int failedLinks();

    /// A development run (`--dev`): development aids such as the time-scale keys work only then.
    void setDevelopment(bool on) { development_ = on; }
    bool development() const { return development_; }

    /// Named settings given on the command line (`--promo-feed`), read by the game; null when unset.
    /// kOpenLinksSetting at "fail": headless, no link can be opened.
    void setSetting(const std::string& name, std::string value) { settings_[name] = std::move(value); }
    const std::string* setting(const std::string& name) const {
        auto it = settings_.find(name);
        return it == settings_.end() ? nullptr : &it->second;
    }

    void quit();
    bool quitRequested() const { return quit_; }

    /// The system busy indicator (a spinner the window draws).
    void setBusyIndicator(bool on) { busy_ = on; }
    bool busyIndicator() const { return busy_; }

    /// The screen the canvases are laid out on, in pixels: the window's framebuffer, 1280×720 headless.
    void setScreenSize(int width, int height) {
        screenWidth_ = width > 0 ? width : 1;
        screenHeight_ = height > 0 ? height : 1;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

  private:
    std::string identifier_;
    RuntimePlatform platform_ = RuntimePlatform::Other;
    bool headless_ = true;
    bool development_ = false;
    std::map<std::string, std::string> settings_;
    bool quit_ = false;
    bool busy_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    std::vector<std::string> opened_;
    std::vector<int> launched_;  // browser launchers not yet reaped
    int failedLinks_ = 0;
    /// Hands a checked link to the system (application_launch.cpp; the browser's in
    /// application_launch_web.cpp).
    bool launch(const std::string& url);
    void reapLaunched();
};

/// True for a well-formed http:// or https:// URL with a host.
bool isWebURL(std::string_view url);

}  // namespace engine
