/*
 * Moves the player from the consent screen through the splash to the main menu, and from a loading
 * scene into play. Each screen acts on its first frame, either loading the next scene directly or
 * starting a routine that waits before it does. Consent passes between runs through the world's
 * key-value store. The remaining behaviours keep one object alive across scene loads and let a
 * development run change the time scale from the keyboard.
 */
#include "flow/scene_flow.h"

#include "flow/main_menu.h"
#include "monetisation/admob_mediation.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace {

constexpr const char* kPolicyAgreed = "PolicyAgreed";

}  // namespace

const std::string PrivacyPolicyController::PrivacyPolicyLink = "https://support.mission120.game/Privacy.html";

void PrivacyPolicyController::onFirstFrame() {
    // A missing key reads as 0, so the screen stays up until 1 has been stored; after that it
    // hides itself and moves on without a click.
    if (world().store().getInt(kPolicyAgreed, 0) != 1) return;
    object().setActive(false);
    loadNextScene();
}

void PrivacyPolicyController::OnClickQuitButton() {
    world().app().quit();
}

void PrivacyPolicyController::OnClickContinueButton() {
    loadNextScene();
    // Flushed with the progress at the main menu's first save.
    world().store().setInt(kPolicyAgreed, 1);
    object().setActive(false);
}

void PrivacyPolicyController::OnClickPrivayButton() {
    world().app().openURL(PrivacyPolicyLink);
}

void PrivacyPolicyController::loadNextScene() {
    // The target is found by position, so the scene to follow must come directly after this one in
    // the build order: from index 0 this loads index 1.
    world().loadScene(world().sceneBuildIndex() + 1);
}

void PrivacyPolicyController::describe(engine::Describe<PrivacyPolicyController>& d) {
    d.handler("OnClickQuitButton", &PrivacyPolicyController::OnClickQuitButton)
        .handler("OnClickContinueButton", &PrivacyPolicyController::OnClickContinueButton)
        .handler("OnClickPrivayButton", &PrivacyPolicyController::OnClickPrivayButton);
}

void SplashScene::onFirstFrame() {
    LevelSelection::startDialog(world());
    // The wait runs as a routine, so onFirstFrame returns at once and the splash goes on running
    // meanwhile.
    startRoutine(lateStart(), "lateStart");
}

engine::Routine SplashScene::lateStart() {
    co_await engine::waitSeconds(5.0f);
    world().loadScene("MainMenu");
}

void SplashScene::describe(engine::Describe<SplashScene>& d) {
    d.routine("lateStart", &SplashScene::lateStart);
}

void Loading::onFirstFrame() {
    startRoutine(loadAfterWait(), "loadAfterWait");
}

engine::Routine Loading::loadAfterWait() {
    // Without an AdmobMediation instance the request is skipped and loading goes on as usual.
    if (AdmobMediation* ads = AdmobMediation::Instance(world())) ads->RequestInterstitial(true);
    // This must come before the wait, which counts game time: with the scale still at 0 from a
    // pause, the 5 s would never pass and "GamePlay" would not load.
    world().time().setScale(1);
    co_await engine::waitSeconds(5.0f);
    world().loadScene("GamePlay");
}

void Loading::describe(engine::Describe<Loading>& d) {
    d.routine("loadAfterWait", &Loading::loadAfterWait);
}

void LoadingScene::onFirstFrame() {
    world().time().setScale(1);
    LevelSelection::startDialog(world());
    world().loadScene("GamePlay");
}

void LoadingScene::describe(engine::Describe<LoadingScene>&) {}

engine::WorldStatic<bool> DontDestroyOnLoad::created{false};

void DontDestroyOnLoad::onCreate() {
    engine::Log::info("Dont destroy : " + object().name());
    // The flag is tested before it is set. The first object finds false and is kept; a second one,
    // such as the copy that arrives when its scene is loaded again, finds true and is destroyed.
    if (created)
        world().destroy(&object());
    else
        world().keepAcrossLoads(&object());
    created = true;
}

void DontDestroyOnLoad::describe(engine::Describe<DontDestroyOnLoad>& d) {
    d.field("created", &DontDestroyOnLoad::created);
}

void KeyPressPaused::onFrame() {
    if (!world().app().development()) return;
    // The table is built from the fields on each frame, so a key changed in a field takes effect
    // at once. Rows are tried in order and the first match wins: motionSlow0 and motionFast down
    // in the same frame give a scale of 0.
    const struct {
        int key;
        float scale;
    } keys[] = {{motionSlow0, 0.0f}, {motionSlow1, 0.05f}, {motionMedium, 0.3f}, {motionFast, 1.0f}};
    for (const auto& k : keys)
        if (input::keyDown(world(), k.key)) {
            world().time().setScale(k.scale);
            return;
        }
}

void KeyPressPaused::describe(engine::Describe<KeyPressPaused>& d) {
    d.field("motionSlow0", &KeyPressPaused::motionSlow0)
        .field("motionSlow1", &KeyPressPaused::motionSlow1)
        .field("motionMedium", &KeyPressPaused::motionMedium)
        .field("motionFast", &KeyPressPaused::motionFast);
}

void registerSceneFlowTypes(engine::Registry& registry) {
    registry.add<PrivacyPolicyController>("PrivacyPolicyController");
    registry.add<SplashScene>("SplashScene");
    registry.add<Loading>("Loading");
    registry.add<LoadingScene>("LoadingScene");
    registry.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.add<KeyPressPaused>("KeyPressPaused");
}
