/*
 * Runs a level from its countdown to its ending and the menus that follow. Timer starts the clock,
 * onFrame runs it down, and reaching zero reports a loss through GameOver; LevelComplete reports a
 * win. The flags isOver and isCompleted make the first ending count: only that one starts its
 * routine, which swaps the panels and shows ads. The button handlers then change the time scale or
 * load another scene, while Preferences holds the current level and the highest one unlocked.
 */
#include "flow/game_manager.h"

#include <cmath>
#include <cstdio>

#include "flow/mission_ui.h"
#include "flow/preferences.h"
#include "flow/tutorial.h"
#include "monetisation/admob_mediation.h"
#include "platform/describe.h"
#include "platform/tween.h"

engine::WorldStatic<engine::Ref<GameManager>> GameManager::instance;

namespace {

// Pairs each loss reason's number with its name. enumEntries returns a view of this array rather
// than a copy, so it must keep static storage.
constexpr engine::EnumEntry kLossReasons[] = {
    {"None", 0},   {"Countdown", 1}, {"MissionClock", 2}, {"GetawayEscaped", 3}, {"Seen", 4},
    {"Health", 5}, {"Blast", 6},     {"Water", 7},        {"Crash", 8},
};

// The ads manager may be missing from a scene under test; every call then does nothing.
template <class Call>
void withAds(engine::World& world, Call call) {
    // Looked up afresh on each call, so a routine that resumes after a wait does not rely on a
    // pointer taken before it.
    if (AdmobMediation* ads = AdmobMediation::Instance(world)) call(*ads);
}

}  // namespace

std::span<const engine::EnumEntry> enumEntries(LossReason*) {
    return kLossReasons;
}

void GameManager::onCreate() {
    withAds(world(), [](AdmobMediation& a) { a.ShowInterstitial(); });
    // Set here rather than in onFirstFrame, so it is in place before this object's first frame. A
    // manager created later in the same world takes over the reference.
    instance = this;
}

void GameManager::onFirstFrame() {
    world().audio().setPaused(false);
    // A reference already set in the scene wins; the search only fills an empty one.
    if (!levelManager) levelManager = world().findObjectOfType<LevelManager>();
    // Without one the game has no levels: nothing unlocks, and a completion counts as the last level.
    if (!levelManager) engine::Log::error("GameManager: the scene holds no LevelManager");
    withAds(world(), [](AdmobMediation& a) { a.HideBanner(); });
    withAds(world(), [](AdmobMediation& a) { a.RequestInterstitial(false); });
}

// Advances the countdown by one frame. Minutes and Seconds are refreshed from m_leftTime before
// the label is written, since the label is built from them.
void GameManager::onFrame() {
    // Timer(0) also stops here, so a level given no time does not end as a countdown loss.
    if (!timer || !(m_leftTime > 0)) return;
    m_leftTime -= time().delta();
    Minutes = static_cast<float>(GetLeftMinutes());
    Seconds = static_cast<float>(GetLeftSeconds());
    if (!(m_leftTime > 0)) {
        // Fixed text, because the last step can land below zero, where rounding down would give -1
        // instead of 0.
        setLabel(" 0:00");
        GameOver(LossReason::Countdown);
        timer = false;
        return;
    }
    // timerRotate is cleared at once so that the shake starts a single time and not on every frame
    // below 20 seconds. A countdown that begins below 20 shakes from its first frame.
    if (m_leftTime < 20 && timerRotate) {
        timerRotate = false;
        if (engine::Image* bg = timerBG.get()) {
            tween::ShakeSettings shake;
            // As long as the time left at the threshold, so the shake fades out as the clock
            // reaches zero.
            shake.duration = 20;
            shake.strength = engine::Vec3(50, 50, 50);
            shake.vibrato = 10;
            shake.randomness = 90;
            shake.snapping = false;
            shake.fadeOut = true;
            tween::shakePosition(bg->object(), shake);
        }
    }
    setLabel(formatTime(static_cast<int>(Minutes), static_cast<int>(Seconds)));
}

// Seconds are padded to two digits and minutes are not: 2 and 5 give " 2:05", with the leading
// space kept.
std::string GameManager::formatTime(int minutes, int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d:%02d", minutes, seconds);
    return buf;
}

// Rounds down, as GetLeftSeconds does, so the two fit together: 125.7 seconds left gives 2 minutes
// and 5 seconds. During the final second the clock therefore already reads 0:00.
int GameManager::GetLeftMinutes() const {
    return static_cast<int>(std::floor(m_leftTime / 60.0f));
}

int GameManager::GetLeftSeconds() const {
    return static_cast<int>(std::floor(std::fmod(m_leftTime, 60.0f)));
}

void GameManager::setLabel(const std::string& text) {
    if (engine::TextLabel* label = m_text.get()) label->text = text;
}

// Starts a countdown of `laptime` seconds, replacing the time left of one already running. The
// label is looked up again on each call, as the first child of the timer background.
void GameManager::Timer(float laptime) {
    m_leftTime = laptime;
    engine::Image* bg = timerBG.get();
    engine::Transform* first = bg && bg->transform().childCount() > 0 ? bg->transform().child(0) : nullptr;
    m_text = first ? first->object().getComponent<engine::TextLabel>() : nullptr;
    // Only the display is lost in this case: setLabel skips a missing label, and the countdown
    // still runs and can end the level.
    if (!m_text) engine::Log::error("GameManager: the timer background's first child has no text label");
    timer = true;
    // The scene keeps the timer hidden until a countdown runs, so a level without one shows no clock.
    if (bg && laptime > 0) bg->object().setActive(true);
}

// Ends the level as lost; repeated calls do nothing. After a completion isOver is still set, but
// the routine is not started, so the loss panel does not cover the win.
void GameManager::GameOver() {
    if (isOver) return;
    isOver = true;
    engine::Log::info("Game Over Fun");
    if (isCompleted) return;
    startRoutine(waitGameOver(), "waitGameOver");
}

void GameManager::GameOver(LossReason why) {
    // Must come before the call below, which sets isOver. Later causes cannot replace the first: a
    // crash after the countdown has run out still shows the countdown text.
    if (!isOver && !isCompleted) lossReason = why;
    GameOver();
}

std::string GameManager::reasonText(LossReason why) {
    switch (why) {
        case LossReason::None:
            return "";
        case LossReason::Countdown:
            return "Out of time: the countdown ran out.";
        case LossReason::MissionClock:
            return "Out of time: the mission clock ran out.";
        case LossReason::GetawayEscaped:
            return "The getaway car escaped: the 30-second clock ran out.";
        case LossReason::Seen:
            return "You were seen by a guard or a searchlight.";
        case LossReason::Health:
            return "Your health ran out under fire.";
        case LossReason::Blast:
            return "You were too close to the blast.";
        case LossReason::Water:
            return "The plane touched the water.";
        case LossReason::Crash:
            return "The plane flew into something solid.";
    }
    // Reached only by a value outside the listed reasons, which gets no text.
    return "";
}

// The reason is written before the panel is shown, so the panel does not appear with old text. The
// panels change at once, and only the interstitial waits half a second.
engine::Routine GameManager::waitGameOver() {
    if (engine::TextLabel* label = txtLossReason.get()) label->text = reasonText(lossReason);
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    if (pnGameOver) pnGameOver->setActive(true);
    if (pnGamePlay) pnGamePlay->setActive(false);
    co_await engine::waitSeconds(0.5f);
    withAds(world(), [](AdmobMediation& a) { a.ShowInterstitial(); });
}

// Mirror of GameOver: isCompleted is set even after a loss, but the win routine runs only if the
// level was not already lost.
void GameManager::LevelComplete() {
    if (isCompleted) return;
    isCompleted = true;
    engine::Log::info("Level Complete Fun");
    if (isOver) return;
    startRoutine(waitlevelComplete(), "waitlevelComplete");
}

// Only finishing the newest unlocked level opens another, and never past the last. With 10 levels
// and 3 unlocked, finishing level 3 gives 4, finishing level 2 leaves 3, and with all 10 unlocked
// finishing level 10 leaves 10.
int GameManager::unlockedAfter(int level, int levelUnlock, int levelCount) {
    if (level == levelUnlock && levelUnlock < levelCount) return levelUnlock + 1;
    return levelUnlock;
}

int GameManager::levelCount() const {
    return levelManager ? levelManager->levelCount() : 0;
}

engine::Routine GameManager::waitlevelComplete() {
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    Preferences& prefs = Preferences::Instance();
    const int unlocked = unlockedAfter(prefs.Level(), prefs.LevelUnlock(), levelCount());
    // Preferences is written only when the mark moves, so replaying an older level stores nothing.
    if (unlocked != prefs.LevelUnlock()) prefs.LevelUnlock(unlocked);
    if (pnGamePlay) pnGamePlay->setActive(false);
    if (pnLevelComplete) pnLevelComplete->setActive(true);
    // On the last level there is nothing to go on to, so the next button is hidden and the
    // game-complete panel takes the place of the level-complete one.
    if (prefs.Level() >= levelCount()) {
        if (nextButton) nextButton->setActive(false);
        if (pnGameComplete) pnGameComplete->setActive(true);
        if (pnLevelComplete) pnLevelComplete->setActive(false);
    }
    co_await engine::waitSeconds(1.0f);
    withAds(world(), [](AdmobMediation& a) { a.ShowInterstitial(); });
    // Stays paused until the next GameManager's onFirstFrame turns the audio back on.
    world().audio().setPaused(true);
}

void GameManager::btn_pause() {
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    withAds(world(), [](AdmobMediation& a) { a.ShowInterstitial(); });
    if (pnGamePlay) pnGamePlay->setActive(false);
    if (pnPause) pnPause->setActive(true);
    // The scale stays at 0 until btn_resume, btn_Restart or btn_MainMenu sets it back to 1.
    world().time().setScale(0);
}

void GameManager::btn_resume() {
    withAds(world(), [](AdmobMediation& a) { a.HideBanner(); });
    withAds(world(), [](AdmobMediation& a) { a.RequestInterstitial(false); });
    world().time().setScale(1);
    if (pnGamePlay) pnGamePlay->setActive(true);
    if (pnPause) pnPause->setActive(false);
}

void GameManager::btn_Next() {
    Preferences& prefs = Preferences::Instance();
    // The new level is stored before the scene is loaded. On the last level the number stays put,
    // so the same level is loaded again.
    if (prefs.Level() < levelCount()) prefs.Level(prefs.Level() + 1);
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    world().loadScene("LoadingScene");
}

void GameManager::btn_Replay() {
    withAds(world(), [](AdmobMediation& a) { a.ShowBanner(); });
    world().loadScene("LoadingScene");
}

void GameManager::btn_Restart() {
    // Restart can be chosen while paused, so the scale is restored before the scene changes.
    world().time().setScale(1);
    world().loadScene("GamePlay");
}

void GameManager::btn_MainMenu() {
    world().time().setScale(1);
    startRoutine(lateMenuGo(), "lateMenuGo");
}

// The scene change sits in a routine because it comes after a short wait; btn_MainMenu itself
// returns at once.
engine::Routine GameManager::lateMenuGo() {
    co_await engine::waitSeconds(0.01f);
    world().loadScene("MainMenu");
}

void GameManager::btn_moreFun() {
    // The address comes from the ads manager, so without one the button does nothing.
    withAds(world(), [this](AdmobMediation& a) { world().app().openURL(a.moreFunURL); });
}

// Registers the fields, handlers and routines under the names given as strings. Renaming a member
// leaves its string as it was, so anything that refers to the string keeps working.
void GameManager::describe(engine::Describe<GameManager>& d) {
    d.field("pnLevelComplete", &GameManager::pnLevelComplete)
        .field("pnGamePlay", &GameManager::pnGamePlay)
        .field("pnGameOver", &GameManager::pnGameOver)
        .field("pnPause", &GameManager::pnPause)
        .field("nextButton", &GameManager::nextButton)
        .field("pnGameComplete", &GameManager::pnGameComplete)
        .field("levelManager", &GameManager::levelManager)
        .field("instance", &GameManager::instance)
        .field("isCompleted", &GameManager::isCompleted)
        .field("isOver", &GameManager::isOver)
        .field("timer", &GameManager::timer)
        .field("timerRotate", &GameManager::timerRotate)
        .field("m_leftTime", &GameManager::m_leftTime)
        .field("Minutes", &GameManager::Minutes)
        .field("Seconds", &GameManager::Seconds)
        .field("m_text", &GameManager::m_text)
        .field("timerBG", &GameManager::timerBG)
        .field("txtLossReason", &GameManager::txtLossReason)
        .field("lossReason", &GameManager::lossReason);
    // GameOver is overloaded, so the cast below picks the version without a reason. A loss raised
    // through that handler leaves lossReason as it was.
    d.handler("Timer", &GameManager::Timer)
        .handler("LevelComplete", &GameManager::LevelComplete)
        .handler("GameOver", static_cast<void (GameManager::*)()>(&GameManager::GameOver))
        .handler("GetLeftMinutes", &GameManager::GetLeftMinutes)
        .handler("GetLeftSeconds", &GameManager::GetLeftSeconds)
        .handler("btn_pause", &GameManager::btn_pause)
        .handler("btn_resume", &GameManager::btn_resume)
        .handler("btn_Next", &GameManager::btn_Next)
        .handler("btn_Replay", &GameManager::btn_Replay)
        .handler("btn_Restart", &GameManager::btn_Restart)
        .handler("btn_MainMenu", &GameManager::btn_MainMenu)
        .handler("btn_moreFun", &GameManager::btn_moreFun);
    // These names match the ones passed to startRoutine; keep the two in step.
    d.routine("waitGameOver", &GameManager::waitGameOver)
        .routine("waitlevelComplete", &GameManager::waitlevelComplete)
        .routine("lateMenuGo", &GameManager::lateMenuGo);
}

// Registers the types of the whole flow folder that are listed here; CountdownBeeps has its own
// function.
void registerFlowTypes(engine::Registry& registry) {
    registry.add<LevelManager>("LevelManager");
    registry.add<GameManager>("GameManager");
    registry.add<MissionUI>("MissionUI");
    registry.add<Tutorial>("Tutorial");
}
