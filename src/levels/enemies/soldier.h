#pragma once
// An armed soldier (tagged "Soldier"): turns to face the player while it sees them, and falls after a
// few hits; a fallen soldier stops taking hits and is switched off a moment later. Its fire is not
// simulated here: a level's shooting zone drains the player's health bar where soldiers cover it.
#include "levels/player/health.h"

class Soldier : public Health {
  public:
    /// Whom to face; empty: the object tagged "Player" (the figure, or the vehicle it sits in).
    engine::Ref<engine::SceneObject> player;
    float sightRange = 40;
    /// Degrees per second.
    float turnSpeed = 180;
    float eyeHeight = 1.6f;
    engine::AnimationAsset fallClip;
    /// Seconds from the fall to switching the soldier off.
    float switchOffDelay = 2;

    void onFrame() override;
    /// Whether the soldier has a clear line of sight to `target` within `sightRange`.
    bool sees(engine::SceneObject& target);
    bool seesPlayer() const { return seesPlayer_; }
    static void describe(engine::Describe<Soldier>& d);

  protected:
    void died() override;

  private:
    engine::SceneObject* target() const;
    engine::Routine switchOff();
    bool seesPlayer_ = false;
};
