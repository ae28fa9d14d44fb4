/*
 * Turns button presses into changes of the engine's settings and shows the result in labels. The
 * value buttons pass a small function to change, which plays the click, applies the function to
 * the world's settings and redraws the labels. The labels are filled from the settings themselves
 * and not from the value a button asked for. A revision number remembered at each redraw lets
 * onFrame notice changes made elsewhere.
 */
#include "flow/settings_menu.h"

#include <algorithm>

#include "platform/describe.h"
#include "platform/engine.h"

namespace {

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

// A label that is not set is passed over, so a screen may leave out some of the values.
void setText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* l = label.get()) l->text = text;
}

}  // namespace

// The behaviour sits on the screen's own object, so this handler has to be called from outside
// while that object is inactive. Activating it brings onEnable, which fills the labels.
void SettingsMenu::btnOpen() {
    click();
    object().setActive(true);
}

void SettingsMenu::btnBack() {
    click();
    object().setActive(false);
}

void SettingsMenu::btnMusicDown() {
    // The result is not limited here: from 95 with a step of 10 the setter is asked for 105, and
    // from 0 a step down asks for -10. The label then shows whatever value the settings hold.
    change([this](engine::Settings& s) { s.setMusicVolume(s.musicVolume() - volumeStep); });
}

void SettingsMenu::btnMusicUp() {
    change([this](engine::Settings& s) { s.setMusicVolume(s.musicVolume() + volumeStep); });
}

void SettingsMenu::btnEffectsDown() {
    change([this](engine::Settings& s) { s.setEffectsVolume(s.effectsVolume() - volumeStep); });
}

void SettingsMenu::btnEffectsUp() {
    change([this](engine::Settings& s) { s.setEffectsVolume(s.effectsVolume() + volumeStep); });
}

void SettingsMenu::btnFullscreen() {
    change([](engine::Settings& s) { s.setFullscreen(!s.fullscreen()); });
}

void SettingsMenu::btnWindowSize() {
    change([](engine::Settings& s) {
        const engine::WindowSize now = s.windowSize();
        // The search takes the first offered size that is larger, comparing width first and then
        // height, so the list must be in ascending order and must not be empty. If 1280 × 720 and
        // 1920 × 1080 were offered, 1600 × 900 would go to 1920 × 1080, and 1920 × 1080 would find
        // nothing larger and wrap to 1280 × 720.
        const auto& sizes = engine::Settings::windowSizes();
        // A size of the player's own (a hand-edited file, --size) goes on to the next larger offered one.
        auto next = std::find_if(sizes.begin(), sizes.end(), [&](const engine::WindowSize& offered) {
            return offered.width > now.width || (offered.width == now.width && offered.height > now.height);
        });
        s.setWindowSize(next == sizes.end() ? sizes.front() : *next);
    });
}

void SettingsMenu::btnVsync() {
    change([](engine::Settings& s) { s.setVsync(!s.vsync()); });
}

void SettingsMenu::btnQuality() {
    change([](engine::Settings& s) {
        // Any quality other than High counts as low here, as it does in showValues, so the press
        // always moves away from the label on show.
        const bool high = s.quality() == engine::GraphicsQuality::High;
        s.setQuality(high ? engine::GraphicsQuality::Low : engine::GraphicsQuality::High);
    });
}

void SettingsMenu::btnMinimap() {
    change([](engine::Settings& s) {
        const bool headingUp = s.minimap() == engine::MinimapOrientation::HeadingUp;
        s.setMinimap(headingUp ? engine::MinimapOrientation::NorthUp : engine::MinimapOrientation::HeadingUp);
    });
}

void SettingsMenu::btnCrossPromotion() {
    change([](engine::Settings& s) { s.setCrossPromotion(!s.crossPromotion()); });
}

// The redraw has to follow apply, since it reads the new values back. It also takes over the new
// revision, so onFrame does not draw the same change a second time.
void SettingsMenu::change(const std::function<void(engine::Settings&)>& apply) {
    click();
    apply(world().settings());
    showValues();
}

// Changes made while the screen was closed are picked up here, without looking at the revision.
void SettingsMenu::onEnable() {
    showValues();
}

// Comparing one number per frame avoids building eight strings when nothing has changed.
void SettingsMenu::onFrame() {
    // Keys (F11, Alt+Enter) and the command line change settings too.
    if (world().settings().revision() != shownRevision_) showValues();
}

void SettingsMenu::click() {
    if (engine::AudioSource* s = clickSound.get()) s->play();
}

void SettingsMenu::showValues() {
    const engine::Settings& s = world().settings();
    // Every redraw records the revision it shows; without this onFrame would redraw on each frame
    // after the first change.
    shownRevision_ = s.revision();
    setText(musicLabel, std::to_string(s.musicVolume()) + " %");
    setText(effectsLabel, std::to_string(s.effectsVolume()) + " %");
    setText(fullscreenLabel, onOff(s.fullscreen()));
    const engine::WindowSize size = s.windowSize();
    setText(windowSizeLabel, std::to_string(size.width) + " × " + std::to_string(size.height));
    setText(vsyncLabel, onOff(s.vsync()));
    setText(qualityLabel, s.quality() == engine::GraphicsQuality::High ? "High" : "Low");
    setText(minimapLabel, s.minimap() == engine::MinimapOrientation::HeadingUp ? "Heading up" : "North up");
    setText(crossPromotionLabel, onOff(s.crossPromotion()));
}

void SettingsMenu::describe(engine::Describe<SettingsMenu>& d) {
    d.field("musicLabel", &SettingsMenu::musicLabel)
        .field("effectsLabel", &SettingsMenu::effectsLabel)
        .field("fullscreenLabel", &SettingsMenu::fullscreenLabel)
        .field("windowSizeLabel", &SettingsMenu::windowSizeLabel)
        .field("vsyncLabel", &SettingsMenu::vsyncLabel)
        .field("qualityLabel", &SettingsMenu::qualityLabel)
        .field("minimapLabel", &SettingsMenu::minimapLabel)
        .field("crossPromotionLabel", &SettingsMenu::crossPromotionLabel)
        .field("clickSound", &SettingsMenu::clickSound)
        .field("volumeStep", &SettingsMenu::volumeStep)
        .handler("btnOpen", &SettingsMenu::btnOpen)
        .handler("btnBack", &SettingsMenu::btnBack)
        .handler("btnMusicDown", &SettingsMenu::btnMusicDown)
        .handler("btnMusicUp", &SettingsMenu::btnMusicUp)
        .handler("btnEffectsDown", &SettingsMenu::btnEffectsDown)
        .handler("btnEffectsUp", &SettingsMenu::btnEffectsUp)
        .handler("btnFullscreen", &SettingsMenu::btnFullscreen)
        .handler("btnWindowSize", &SettingsMenu::btnWindowSize)
        .handler("btnVsync", &SettingsMenu::btnVsync)
        .handler("btnQuality", &SettingsMenu::btnQuality)
        .handler("btnMinimap", &SettingsMenu::btnMinimap)
        .handler("btnCrossPromotion", &SettingsMenu::btnCrossPromotion);
}

void registerSettingsMenuTypes(engine::Registry& registry) {
    registry.add<SettingsMenu>("SettingsMenu");
}
