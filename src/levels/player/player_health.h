#pragma once
// The player's health, shown by the HUD's health bar.
#include "levels/player/health.h"
#include "platform/engine_fwd.h"

/// The player's health, shown by (and read from) the HUD's health bar: the bar's fill amount is the
/// health as a fraction of `maxHealth`, so whatever drains the bar drains the player. When it is empty
/// the player falls.
class PlayerHealth : public Health {
  public:
    engine::Ref<engine::Image> Healthbar;

    void onFirstFrame() override;
    void onFrame() override;
    static void describe(engine::Describe<PlayerHealth>& d);

  protected:
    void healthChanged() override;
    void died() override;
};
