#pragma once
// One play of a level: the countdown, pause and resume, completion or game over, unlocking the next
// level, and the panels' buttons.
#include <span>
#include <string>

#include "flow/level_manager.h"
#include "platform/engine_fwd.h"

/// Why a level was lost, as the game-over panel tells it.
enum class LossReason { None, Countdown, MissionClock, GetawayEscaped, Seen, Health, Blast, Water, Crash };
std::span<const engine::EnumEntry> enumEntries(LossReason*);

class GameManager : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> pnLevelComplete;
    engine::Ref<engine::SceneObject> pnGamePlay;
    engine::Ref<engine::SceneObject> pnGameOver;
    engine::Ref<engine::SceneObject> pnPause;
    engine::Ref<engine::SceneObject> nextButton;
    engine::Ref<engine::SceneObject> pnGameComplete;
    engine::Ref<LevelManager> levelManager;
    static engine::WorldStatic<engine::Ref<GameManager>> instance;
    bool isCompleted = false;
    bool isOver = false;
    bool timer = false;
    bool timerRotate = true;
    float m_leftTime = 0;
    float Minutes = 0;
    float Seconds = 0;
    engine::Ref<engine::TextLabel> m_text;
    engine::Ref<engine::Image> timerBG;
    /// The game-over panel's line saying why the level was lost.
    engine::Ref<engine::TextLabel> txtLossReason;
    /// Why the level was lost: set by the game over that shows the panel.
    LossReason lossReason = LossReason::None;

    void Timer(float laptime);
    void LevelComplete();
    void GameOver();
    /// GameOver(), telling why on the game-over panel when it is the call that shows it.
    void GameOver(LossReason why);
    /// The sentence the panel shows for a reason ("" for none).
    static std::string reasonText(LossReason why);
    int GetLeftMinutes() const;
    int GetLeftSeconds() const;

    void btn_pause();
    void btn_resume();
    void btn_Next();
    void btn_Replay();
    /// The same level again at once, straight into its briefing: no loading scene.
    void btn_Restart();
    void btn_MainMenu();
    void btn_moreFun();

    /// The countdown label for a time left: " M:SS".
    static std::string formatTime(int minutes, int seconds);
    /// The unlock rule: the highest unlocked level after completing `level`.
    static int unlockedAfter(int level, int levelUnlock, int levelCount);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<GameManager>& d);

  private:
    engine::Routine waitGameOver();
    engine::Routine waitlevelComplete();
    engine::Routine lateMenuGo();
    int levelCount() const;
    void setLabel(const std::string& text);
};

/// Registers Preferences' users of the game flow: LevelManager and GameManager.
void registerFlowTypes(engine::Registry& registry);
