#pragma once
// Health of anything that can be hit: a soldier, a crate, the player. Damage brings it down to 0, and
// the death is reported once through the scene-wired `onDeath` bindings however often it is hit after.
#include <vector>

#include "platform/engine_fwd.h"

class Health : public engine::Behaviour {
  public:
    float maxHealth = 100;
    float health = 100;
    /// Called once, in order, when the health reaches 0 (such as a mission's MissionDone).
    std::vector<engine::ButtonBinding> onDeath;

    /// Takes `amount` off the health; at 0 the owner dies. Nothing happens once dead.
    void TakeDamage(float amount);
    bool isDead() const { return dead; }
    static void describe(engine::Describe<Health>& d);

  protected:
    /// The health changed (a bar to update).
    virtual void healthChanged() {}
    /// What the owner does when it dies, before the death is reported.
    virtual void died() {}
    /// Marks the death, lets the owner react and reports it; only the first call acts.
    void die();
    bool dead = false;
};
