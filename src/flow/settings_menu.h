#pragma once
// The settings screen, opened from the main menu and the pause panel: music and effects volume,
// fullscreen, window size, vsync, graphics quality, the minimap's orientation and cross-promotion. Each
// button changes the player's settings at once (the engine applies them and keeps them in the settings
// file); the labels show what the settings hold, also after F11 or Alt+Enter.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine_fwd.h"

namespace engine {
class Registry;
class Settings;
}  // namespace engine

class SettingsMenu : public engine::Behaviour {
  public:
    /// The labels that show the values.
    engine::Ref<engine::TextLabel> musicLabel;
    engine::Ref<engine::TextLabel> effectsLabel;
    engine::Ref<engine::TextLabel> fullscreenLabel;
    engine::Ref<engine::TextLabel> windowSizeLabel;
    engine::Ref<engine::TextLabel> vsyncLabel;
    engine::Ref<engine::TextLabel> qualityLabel;
    engine::Ref<engine::TextLabel> minimapLabel;
    engine::Ref<engine::TextLabel> crossPromotionLabel;
    /// Played on every button (at the effects volume, so a change of it is heard at once).
    engine::Ref<engine::AudioSource> clickSound;
    /// Percent a press of a volume button moves.
    int volumeStep = 10;

    /// Opens the screen over whatever panel is showing (its object is the screen) and closes it.
    void btnOpen();
    void btnBack();
    void btnMusicDown();
    void btnMusicUp();
    void btnEffectsDown();
    void btnEffectsUp();
    void btnFullscreen();
    /// The next of the offered window sizes, after the last the first.
    void btnWindowSize();
    void btnVsync();
    void btnQuality();
    void btnMinimap();
    void btnCrossPromotion();

    void onEnable() override;
    void onFrame() override;

    static void describe(engine::Describe<SettingsMenu>& d);

  private:
    /// Clicks, changes the settings and shows the new values.
    void change(const std::function<void(engine::Settings&)>& apply);
    void click();
    void showValues();
    std::uint64_t shownRevision_ = 0;
};

/// Registers SettingsMenu.
void registerSettingsMenuTypes(engine::Registry& registry);
