/*
 * Runs the menu scene's buttons: each handler plays the click, then switches panels, calls the ads
 * manager, loads a scene or quits. MainMenuUI owns the audio source, and LevelSelection borrows it
 * for its own clicks. LevelSelection sets the locks from the stored unlock level when it is
 * created, and a chosen level travels to the gameplay scene through Preferences, where
 * LevelManager reads it. PanelSwitch and SceneLink do the same kind of switching and loading from
 * fields alone. Null panel references and a missing ads manager are tolerated throughout.
 */
#include "flow/main_menu.h"

#include <algorithm>
#include <string>

#include "flow/notice.h"
#include "flow/preferences.h"
#include "flow/ui_animations.h"
#include "monetisation/admob_mediation.h"
#include "platform/describe.h"

namespace {

// A scene without an ads manager (tests) is allowed: every ads call then does nothing.
template <class Call>
void withAds(engine::World& world, Call call) {
    if (AdmobMediation* ads = AdmobMediation::Instance(world)) call(*ads);
}

// Skips null references, so a handler still does the rest of its work when the scene leaves a
// panel unset.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

void MainMenuUI::onFirstFrame() {
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    withAds(world(), [](AdmobMediation& a) { a.RequestInterstitial(true); });
    // The source exists only from this point; PlaySound returns silently if it is called earlier.
    srcBtnClick = object().addComponent<engine::AudioSource>();
    setActive(rate_Us_Panel, false);
    // The level-complete routine of the gameplay scene leaves the sound paused.
    world().audio().setPaused(false);
    // The time scale is set back as well, so the menu does not inherit whatever an earlier scene
    // left.
    world().time().setScale(1);
    Preferences& prefs = Preferences::Instance();
    // Adds one to the stored count each time the menu scene starts.
    prefs.RateUs(prefs.RateUs() + 1);
}

void MainMenuUI::onGui(engine::Gui&) {
    withAds(world(), [](AdmobMediation& a) { a.ShowSplashAd(); });
}

void MainMenuUI::PlaySound() {
    engine::AudioSource* source = srcBtnClick.get();
    if (!source) return;
    // The clip is assigned at each click, so a change to BtnClickClip is heard from the next one
    // on.
    source->clip = BtnClickClip;
    source->play();
}

void MainMenuUI::btn_Play() {
    PlaySound();
    withAds(world(), [](AdmobMediation& a) { a.ShowInterstitial(); });
    setActive(MainMenu, false);
    setActive(panelLevel, true);
}

void MainMenuUI::btn_help() {
    PlaySound();
    setActive(MainMenu, false);
    setActive(helpScreen, true);
}

void MainMenuUI::btn_help_Back() {
    PlaySound();
    setActive(MainMenu, true);
    setActive(helpScreen, false);
}

void MainMenuUI::btn_More_Fun() {
    PlaySound();
    withAds(world(), [](AdmobMediation& a) { a.MoreFun(); });
}

void MainMenuUI::btn_rate_Now() {
    PlaySound();
    withAds(world(), [](AdmobMediation& a) { a.RateUs(); });
    setActive(rate_Us_Panel, false);
    setActive(MainMenu, true);
}

void MainMenuUI::btn_rate_Later() {
    PlaySound();
    setActive(MainMenu, true);
    setActive(rate_Us_Panel, false);
}

void MainMenuUI::btn_Exit() {
    PlaySound();
    // MainMenu stays active behind this panel, unlike with the help screen, so btn_Exit_No
    // normally finds it already on.
    setActive(exit_Panel, true);
}

void MainMenuUI::btn_Exit_Yes() {
    PlaySound();
    world().app().quit();
}

void MainMenuUI::btn_Exit_No() {
    PlaySound();
    setActive(exit_Panel, false);
    setActive(MainMenu, true);
}

void MainMenuUI::describe(engine::Describe<MainMenuUI>& d) {
    d.field("BtnClickClip", &MainMenuUI::BtnClickClip)
        .field("srcBtnClick", &MainMenuUI::srcBtnClick)
        .field("MainMenu", &MainMenuUI::MainMenu)
        .field("panelLevel", &MainMenuUI::panelLevel)
        .field("helpScreen", &MainMenuUI::helpScreen)
        .field("exit_Panel", &MainMenuUI::exit_Panel)
        .field("rate_Us_Panel", &MainMenuUI::rate_Us_Panel);
    d.handler("PlaySound", &MainMenuUI::PlaySound)
        .handler("btn_Play", &MainMenuUI::btn_Play)
        .handler("btn_help", &MainMenuUI::btn_help)
        .handler("btn_help_Back", &MainMenuUI::btn_help_Back)
        .handler("btn_More_Fun", &MainMenuUI::btn_More_Fun)
        .handler("btn_rate_Now", &MainMenuUI::btn_rate_Now)
        .handler("btn_rate_Later", &MainMenuUI::btn_rate_Later)
        .handler("btn_Exit", &MainMenuUI::btn_Exit)
        .handler("btn_Exit_Yes", &MainMenuUI::btn_Exit_Yes)
        .handler("btn_Exit_No", &MainMenuUI::btn_Exit_No);
}

void LevelSelection::onFirstFrame() {
    world().time().setScale(1);
}

// The panel's first frame comes after the clicks of the frame that opened it: lock on activation.
void LevelSelection::onCreate() {
    // The highest level open to the player, counted from 1. With 3, indexes 0 to 2 are opened and
    // index 3, level 4, is the first one locked.
    const int levelUnlock = Preferences::Instance().LevelUnlock();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        engine::Button* button = levels[i].get();
        if (!button) {
            engine::Log::error("LevelSelection: level " + std::to_string(i + 1) + " has no button");
            // The missing button still uses up its number, so the buttons after it keep their own
            // levels.
            continue;
        }
        engine::SceneObject* lock = button->object().findChild("lock");
        // The disabled button takes no taps; the hint over it answers them while the level is locked.
        if (engine::SceneObject* hint = button->object().findChild("LockedHint"))
            hint->setActive(i + 1 > levelUnlock);
        if (i + 1 > levelUnlock) {
            // The button is disabled before the picture is chosen, so the level stays locked even
            // when drawLock finds no image and returns early.
            button->interactable = false;
            drawLock(*button, i);
        } else {
            button->interactable = true;
            if (lock) lock->setActive(false);
        }
    }
    rockCurrentLevel(levelUnlock);
}

void LevelSelection::rockCurrentLevel(int levelUnlock) {
    // The unlock level can exceed the number of buttons; 12 with 10 buttons picks the tenth. An
    // empty list or an unlock level below 1 picks none.
    const int current = std::min(levelUnlock, static_cast<int>(levels.size()));
    engine::Button* button = current >= 1 ? levels[current - 1].get() : nullptr;
    if (!button) return;
    // The component is only switched on here, never off for other buttons, so the scene has to
    // hold them disabled for a single button to rock.
    if (auto* rotate = button->object().getComponent<LevelButtonRotate>()) rotate->setEnabled(true);
}

// Chooses the sprite only. It does not activate the lock object, whose visibility is left as the
// scene set it.
void LevelSelection::drawLock(engine::Button& button, int levelIndex) {
    engine::SceneObject* lock = button.object().findChild("lock");
    engine::Image* image = lock ? lock->getComponent<engine::Image>() : nullptr;
    const std::string level = std::to_string(levelIndex + 1);
    if (!image) {
        engine::Log::error("LevelSelection: the button of level " + level + " has no lock image");
        return;
    }
    if (!multipleLocks) {
        image->sprite = lockSprite;
        return;
    }
    // The level stays locked without its own picture; it shows the common one instead.
    if (levelIndex >= static_cast<int>(multipleLockSprite.size())) {
        engine::Log::error("LevelSelection: level " + level + " has no lock sprite of its own");
        image->sprite = lockSprite;
        return;
    }
    image->sprite = multipleLockSprite[levelIndex];
}

void LevelSelection::PlaySound() {
    // Looked up at each click because this class holds no reference to the menu; with no
    // MainMenuUI in the world the click is silent.
    if (MainMenuUI* menu = world().findObjectOfType<MainMenuUI>()) menu->PlaySound();
}

void LevelSelection::btn_back() {
    PlaySound();
    setActive(mainMenu, true);
    setActive(levelSelection, false);
    // Asks for an interstitial as the menu's first frame does, since btn_Play shows one the next
    // time the selection is opened.
    withAds(world(), [](AdmobMediation& a) { a.RequestInterstitial(true); });
}

// Takes the level number as given and does not compare it with the unlock level; the lock is kept
// by onCreate disabling the button.
void LevelSelection::btnSelectLevel(int levelNum) {
    PlaySound();
    startDialog(world());
    // Stored before the load, because LevelManager reads its level from Preferences when the
    // gameplay scene starts.
    Preferences::Instance().Level(levelNum);
    world().loadScene("LoadingScene");
}

void LevelSelection::btnLockedLevel(int levelNum) {
    PlaySound();
    Notice* notice = lockNotice.get();
    if (!notice) return;
    notice->Show("Complete Level " + std::to_string(levelNum - 1) + " to unlock");
}

void LevelSelection::startDialog(engine::World& world) {
    // Nothing in this class turns the indicator off again, so whoever ends the loading has to.
    world.app().setBusyIndicator(true);
}

void LevelSelection::describe(engine::Describe<LevelSelection>& d) {
    d.field("mainMenu", &LevelSelection::mainMenu)
        .field("levelSelection", &LevelSelection::levelSelection)
        .field("levels", &LevelSelection::levels)
        .field("lockSprite", &LevelSelection::lockSprite)
        .field("multipleLocks", &LevelSelection::multipleLocks)
        .field("multipleLockSprite", &LevelSelection::multipleLockSprite)
        .field("lockNotice", &LevelSelection::lockNotice);
    // startDialog is static and needs a World, so the handler goes through startDialogHere, which
    // passes this object's own.
    d.handler("PlaySound", &LevelSelection::PlaySound)
        .handler("btn_back", &LevelSelection::btn_back)
        .handler("btnSelectLevel", &LevelSelection::btnSelectLevel)
        .handler("btnLockedLevel", &LevelSelection::btnLockedLevel)
        .handler("startDialog", &LevelSelection::startDialogHere);
}

// Hiding comes second, so an object in both lists ends up inactive.
void PanelSwitch::Switch() {
    for (const auto& o : show) setActive(o, true);
    for (const auto& o : hide) setActive(o, false);
}

void PanelSwitch::describe(engine::Describe<PanelSwitch>& d) {
    d.field("show", &PanelSwitch::show).field("hide", &PanelSwitch::hide);
    d.handler("Switch", &PanelSwitch::Switch);
}

void SceneLink::Open() {
    if (hideBanner) withAds(world(), [](AdmobMediation& a) { a.HideBanner(); });
    world().loadScene(sceneName);
}

void SceneLink::describe(engine::Describe<SceneLink>& d) {
    d.field("sceneName", &SceneLink::sceneName).field("hideBanner", &SceneLink::hideBanner);
    d.handler("Open", &SceneLink::Open);
}

void registerMenuTypes(engine::Registry& registry) {
    // A behaviour added to this file needs its line here too. LevelButtonRotate and Notice, which
    // LevelSelection uses, are not registered by this function.
    registry.add<MainMenuUI>("MainMenuUI");
    registry.add<LevelSelection>("LevelSelection");
    registry.add<PanelSwitch>("PanelSwitch");
    registry.add<SceneLink>("SceneLink");
}
