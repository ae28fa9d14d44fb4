#pragma once
// The mission director of a level: one of six mission kinds with its on-screen controls, a mission
// clock, the soldiers of a sniper mission and the timed bomb sequence; it ends the level through the
// scene's GameManager.
#include <span>

#include "flow/game_manager.h"
#include "platform/engine_fwd.h"

enum class Mission { Mission1 = 0, Mission2 = 1, Mission3 = 2, Mission4 = 3, Mission5 = 4, Mission6 = 5 };
std::span<const engine::EnumEntry> enumEntries(Mission*);

class MissionAI : public engine::Behaviour {
  public:
    Mission mission = Mission::Mission1;

  private:
    int enemiesToKill = 0;

  public:
    engine::Ref<engine::SceneObject> btnWeapon;
    engine::Ref<engine::Collider> carSpecialCollider;
    engine::Ref<engine::TextLabel> txtTimer;

  private:
    int timer = 0;

  public:
    engine::Ref<engine::SceneObject> moveJoystick;
    engine::TemplateAsset timeBomb;
    engine::TemplateAsset explosion;
    engine::Ref<engine::SceneObject> explosionObjects;
    engine::Ref<engine::SceneObject> pnBlood;

  private:
    bool once = false;

  public:
    /// Below this distance from the placing position the blast kills the player.
    static constexpr float kBlastRadius = 8.0f;

    void onFirstFrame() override;
    /// One step of the objective: a soldier killed, the bomb to place, or the objective met.
    void MissionDone();
    /// The mission clock's tick, once a second from 2 s after set-up.
    void timeClock();
    /// Whether this is a sniper mission (`Mission3`, `Mission6`), and its soldiers still standing.
    bool isSniper() const { return mission == Mission::Mission3 || mission == Mission::Mission6; }
    int soldiersLeft() const { return enemiesToKill > 0 ? enemiesToKill : 0; }

    static void describe(engine::Describe<MissionAI>& d);

  private:
    engine::Routine assignCarSpecial();
    engine::Routine assignSniper();
    engine::Routine assignBomb();
    engine::Routine placingBomb();

    void showClock(int seconds);
    int activeSoldiers() const;
    void completeLevel();
    void gameOver(LossReason why);
    /// The copy of `timeBomb` placed in this play, removed when it explodes.
    engine::Ref<engine::SceneObject> placedBomb;
};

namespace levels {
/// Reports the objective met to `mission`'s director; without one, a warning naming `who`.
void reportMissionDone(const engine::Ref<MissionAI>& mission, const char* who);
}  // namespace levels
