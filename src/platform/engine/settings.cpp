/*
 * Answers each of the player's settings from an integer in the store, clamped as it is read, with
 * this run's overrides for fullscreen, window size and quality taking precedence. The typed
 * setters clamp or map their argument to an integer and hand it to set(), which ends the matching
 * override, raises the revision, and asks for a flush only when the key is absent or its value
 * differs. A new default quality raises the revision too, but is never stored.
 */
#include "platform/engine/settings.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
constexpr int kDefaultVolume = 100;
}  // namespace

const char* minimapName(MinimapOrientation orientation) {
    return orientation == MinimapOrientation::NorthUp ? "north-up" : "heading-up";
}

// set() refuses a key missing from this list, and the typed setters ignore that refusal, so a new
// setting left out here would silently never be stored.
const std::vector<std::string_view>& Settings::keys() {
    static const std::vector<std::string_view> all{kMusicVolume, kEffectsVolume, kFullscreen,
                                                   kWindowWidth, kWindowHeight,  kVsync,
                                                   kQuality,     kMinimap,       kCrossPromotion};
    return all;
}

const std::vector<WindowSize>& Settings::windowSizes() {
    static const std::vector<WindowSize> sizes{
        {960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

Settings::Settings(std::string path, SettingsOverrides overrides)
    : store_(std::move(path)), overrides_(overrides) {
    // windowSize() returns an override as it stands, so its limits are applied once here: 20 x
    // 9000 becomes 64 x 8192.
    if (overrides_.windowSize)
        overrides_.windowSize =
            WindowSize{std::clamp(overrides_.windowSize->width, kMinWindowSide, kMaxWindowSide),
                       std::clamp(overrides_.windowSize->height, kMinWindowSide, kMaxWindowSide)};
}

// Only the value returned is clamped; the store keeps what it holds. `lo` must not exceed `hi`, as
// std::clamp requires.
int Settings::stored(std::string_view key, int fallback, int lo, int hi) const {
    return std::clamp(store_.getInt(key, fallback), lo, hi);
}

bool Settings::set(std::string_view key, int value) {
    if (std::find(keys().begin(), keys().end(), key) == keys().end()) return false;
    if (key == kFullscreen) overrides_.fullscreen.reset();
    // Either side ends the override of both, so after a change of width alone the height comes
    // from the store or its fallback again.
    if (key == kWindowWidth || key == kWindowHeight) overrides_.windowSize.reset();
    if (key == kQuality) overrides_.quality.reset();
    // An override ended changes what is read even when the stored value stays.
    ++revision_;
    // The hasKey() test matters because getInt() answers a default for an absent key: a choice
    // equal to that default would otherwise never be stored, and quality() and qualityChosen()
    // depend on the key being there.
    if (store_.hasKey(key) && store_.getInt(key) == value) return true;
    store_.setInt(key, value);
    store_.requestFlush();
    return true;
}

int Settings::musicVolume() const {
    return stored(kMusicVolume, kDefaultVolume, 0, 100);
}

int Settings::effectsVolume() const {
    return stored(kEffectsVolume, kDefaultVolume, 0, 100);
}

bool Settings::fullscreen() const {
    return overrides_.fullscreen ? *overrides_.fullscreen : stored(kFullscreen, 0, 0, 1) == 1;
}

WindowSize Settings::windowSize() const {
    if (overrides_.windowSize) return *overrides_.windowSize;
    const WindowSize fallback;
    return {stored(kWindowWidth, fallback.width, kMinWindowSide, kMaxWindowSide),
            stored(kWindowHeight, fallback.height, kMinWindowSide, kMaxWindowSide)};
}

bool Settings::vsync() const {
    return stored(kVsync, 1, 0, 1) == 1;
}

GraphicsQuality Settings::quality() const {
    if (overrides_.quality) return *overrides_.quality;
    // An absent key means no choice was made, so the default set at run time applies. Once the key
    // exists, a stored 7 reads as 1, High, and a stored -3 as 0, Low.
    if (!store_.hasKey(kQuality)) return defaultQuality_;
    return stored(kQuality, 1, 0, 1) == 0 ? GraphicsQuality::Low : GraphicsQuality::High;
}

MinimapOrientation Settings::minimap() const {
    return stored(kMinimap, 1, 0, 1) == 0 ? MinimapOrientation::NorthUp : MinimapOrientation::HeadingUp;
}

bool Settings::crossPromotion() const {
    return stored(kCrossPromotion, 1, 0, 1) == 1;
}

void Settings::setMusicVolume(int percent) {
    set(kMusicVolume, std::clamp(percent, 0, 100));
}

void Settings::setEffectsVolume(int percent) {
    set(kEffectsVolume, std::clamp(percent, 0, 100));
}

void Settings::setFullscreen(bool on) {
    set(kFullscreen, on ? 1 : 0);
}

void Settings::setWindowSize(WindowSize size) {
    set(kWindowWidth, std::clamp(size.width, kMinWindowSide, kMaxWindowSide));
    set(kWindowHeight, std::clamp(size.height, kMinWindowSide, kMaxWindowSide));
}

void Settings::setVsync(bool on) {
    set(kVsync, on ? 1 : 0);
}

void Settings::setQuality(GraphicsQuality quality) {
    set(kQuality, quality == GraphicsQuality::Low ? 0 : 1);
}

void Settings::setMinimap(MinimapOrientation orientation) {
    set(kMinimap, orientation == MinimapOrientation::NorthUp ? 0 : 1);
}

void Settings::setCrossPromotion(bool on) {
    set(kCrossPromotion, on ? 1 : 0);
}

void Settings::setDefaultQuality(GraphicsQuality quality) {
    // Setting the same default again leaves the revision alone, so nobody reapplies settings for
    // it.
    if (defaultQuality_ == quality) return;
    defaultQuality_ = quality;
    ++revision_;
}

bool Settings::qualityChosen() const {
    return overrides_.quality || store_.hasKey(kQuality);
}

std::string defaultSettingsPath() {
    // A variable that is set but empty counts as unset. With neither variable usable, the path is
    // relative and depends on the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mission120/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/mission120/settings.json";
    return "mission120-settings.json";
}

}  // namespace engine
