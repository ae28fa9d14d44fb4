#pragma once
// The player's settings: sound, window and picture, and two choices of the game's own. They live in a
// store file of their own ($XDG_CONFIG_HOME/mission120/settings.json), an integer a key, written and
// recovered exactly as the progress store is; the engine's modules apply a change at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/graphics_quality.h"
#include "platform/engine/store.h"

namespace engine {

enum class MinimapOrientation { NorthUp, HeadingUp };

/// "north-up" / "heading-up".
const char* minimapName(MinimapOrientation orientation);

struct WindowSize {
    int width = 1280;
    int height = 720;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// This run's values over the stored ones (the command line's --fullscreen, --size and --quality): read in
/// their place and never written; the player's own change of one ends its override.
struct SettingsOverrides {
    std::optional<bool> fullscreen;
    std::optional<WindowSize> windowSize;
    std::optional<GraphicsQuality> quality;
};

class Settings {
  public:
    // The keys of the file. Volumes are percent (0-100); switches 0 or 1; "quality" 0 low, 1 high;
    // "minimap" 0 north-up, 1 heading-up. A value out of its range reads as the nearest one allowed.
    static constexpr std::string_view kMusicVolume = "musicVolume";
    static constexpr std::string_view kEffectsVolume = "effectsVolume";
    static constexpr std::string_view kFullscreen = "fullscreen";
    static constexpr std::string_view kWindowWidth = "windowWidth";
    static constexpr std::string_view kWindowHeight = "windowHeight";
    static constexpr std::string_view kVsync = "vsync";
    static constexpr std::string_view kQuality = "quality";
    static constexpr std::string_view kMinimap = "minimap";
    static constexpr std::string_view kCrossPromotion = "crossPromotion";
    /// Every key, in the order the settings screen lists them.
    static const std::vector<std::string_view>& keys();

    /// The window sizes the settings screen offers, smallest first.
    static const std::vector<WindowSize>& windowSizes();
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 8192;

    /// Loads `path` (empty: kept in memory only), as the progress store loads its file.
    explicit Settings(std::string path = {}, SettingsOverrides overrides = {});

    int musicVolume() const;
    int effectsVolume() const;
    bool fullscreen() const;
    WindowSize windowSize() const;
    bool vsync() const;
    GraphicsQuality quality() const;
    MinimapOrientation minimap() const;
    bool crossPromotion() const;

    /// Stores `value` under one of keys() (written at the end of the frame) and ends the command line's
    /// override of what it sets; false for a key that is not one of them. Values out of range are kept as
    /// given and read as the nearest allowed.
    bool set(std::string_view key, int value);

    /// The player's changes, through set().
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    void setFullscreen(bool on);
    void setWindowSize(WindowSize size);
    void setVsync(bool on);
    void setQuality(GraphicsQuality quality);
    void setMinimap(MinimapOrientation orientation);
    void setCrossPromotion(bool on);

    /// The quality while the player has chosen none: the renderer's (low on a software renderer).
    void setDefaultQuality(GraphicsQuality quality);
    /// Whether the player (or the command line) has chosen a quality.
    bool qualityChosen() const;

    /// Grows with every change of a value read above, so a module applies changes by comparing it.
    std::uint64_t revision() const { return revision_; }

    KeyValueStore& store() { return store_; }

  private:
    int stored(std::string_view key, int fallback, int lo, int hi) const;

    KeyValueStore store_;
    SettingsOverrides overrides_;
    GraphicsQuality defaultQuality_ = GraphicsQuality::High;
    std::uint64_t revision_ = 0;
};

/// $XDG_CONFIG_HOME/mission120/settings.json (~/.config/... without it).
std::string defaultSettingsPath();

}  // namespace engine
