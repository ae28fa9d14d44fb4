#pragma once
// The main menu scene: the menu's panels and click sound (MainMenuUI), the level selection with its
// locks (LevelSelection), and a scene-wiring switch that opens a panel from a button (PanelSwitch).
#include <vector>

#include "platform/engine_fwd.h"

class Notice;

class MainMenuUI : public engine::Behaviour {
  public:
    engine::ClipAsset BtnClickClip;
    engine::Ref<engine::AudioSource> srcBtnClick;
    engine::Ref<engine::SceneObject> MainMenu;
    engine::Ref<engine::SceneObject> panelLevel;
    engine::Ref<engine::SceneObject> helpScreen;
    engine::Ref<engine::SceneObject> exit_Panel;
    engine::Ref<engine::SceneObject> rate_Us_Panel;

    void PlaySound();
    void btn_Play();
    void btn_help();
    void btn_help_Back();
    void btn_More_Fun();
    void btn_rate_Now();
    void btn_rate_Later();
    void btn_Exit();
    void btn_Exit_Yes();
    void btn_Exit_No();

    void onFirstFrame() override;
    void onGui(engine::Gui& gui) override;

    static void describe(engine::Describe<MainMenuUI>& d);
};

class LevelSelection : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> mainMenu;
    engine::Ref<engine::SceneObject> levelSelection;
    std::vector<engine::Ref<engine::Button>> levels;
    engine::SpriteAsset lockSprite;
    bool multipleLocks = false;
    std::vector<engine::SpriteAsset> multipleLockSprite;
    /// Where a tap on a locked level says which level unlocks it.
    engine::Ref<Notice> lockNotice;

    void PlaySound();
    void btn_back();
    void btnSelectLevel(int levelNum);
    /// A tap on locked level `levelNum` (its button's child "LockedHint", which covers it while it is
    /// locked): "Complete Level N to unlock" on `lockNotice`, N being the level before it.
    void btnLockedLevel(int levelNum);
    /// Shows the platform's activity indicator (its one style is the large centred spinner).
    static void startDialog(engine::World& world);

    void onCreate() override;
    void onFirstFrame() override;

    static void describe(engine::Describe<LevelSelection>& d);

  private:
    void startDialogHere() { startDialog(world()); }
    void drawLock(engine::Button& button, int levelIndex);
    /// The button of the level to play next rocks, if the scene gave it a LevelButtonRotate.
    void rockCurrentLevel(int levelUnlock);
};

/// Scene wiring for a button that opens a panel: `Switch` activates `show` and deactivates `hide`.
class PanelSwitch : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> show;
    std::vector<engine::Ref<engine::SceneObject>> hide;

    void Switch();

    static void describe(engine::Describe<PanelSwitch>& d);
};

/// Scene wiring for a button that opens another scene of the build: `Open` loads `sceneName`, hiding
/// the banner first when that scene shows no ads (`hideBanner`), so it covers none of its controls.
class SceneLink : public engine::Behaviour {
  public:
    std::string sceneName;
    bool hideBanner = false;

    void Open();

    static void describe(engine::Describe<SceneLink>& d);
};

/// Registers MainMenuUI, LevelSelection, PanelSwitch and SceneLink.
void registerMenuTypes(engine::Registry& registry);
