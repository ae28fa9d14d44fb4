#pragma once
// The result panels' read-out of the countdown: what was left of it when the panel opened, or the
// mission clock's end when that is what lost the level.
#include <string>

#include "platform/engine_fwd.h"

class TimeLeftLabel : public engine::Behaviour {
  public:
    engine::Ref<engine::TextLabel> label;

    /// "Time left M:SS" for a running countdown, "No time limit" when none ran.
    static std::string textFor(bool countdownRan, float secondsLeft);

    void onEnable() override;

    static void describe(engine::Describe<TimeLeftLabel>& d);
};

/// Registers TimeLeftLabel.
void registerTimeLeftLabelTypes(engine::Registry& registry);
