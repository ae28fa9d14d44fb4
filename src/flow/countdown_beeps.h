#pragma once
// Beeps once a second through the last ten seconds of the level's countdown.
#include "platform/engine_fwd.h"

class CountdownBeeps : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> beep;

    /// The second a beep belongs to at `secondsLeft` (10 down to 1), or 0 outside the last ten.
    static int beepSecond(float secondsLeft);

    void onFrame() override;

    static void describe(engine::Describe<CountdownBeeps>& d);

  private:
    int lastBeep_ = 0;
};

/// Registers CountdownBeeps.
void registerCountdownBeepsTypes(engine::Registry& registry);
