#pragma once
// The sniper levels' count of soldiers still standing, on the HUD: "Soldiers left 7". It hides its
// object in a level of another mission kind.
#include "platform/engine.h"

class MissionAI;

class SoldiersLeft : public engine::Behaviour {
  public:
    engine::Ref<engine::TextLabel> label;
    /// The level's director; by default the first live one.
    engine::Ref<MissionAI> mission;

    /// "Soldiers left N", or "All soldiers down" at 0.
    static std::string textFor(int left);

    void onFrame() override;

    static void describe(engine::Describe<SoldiersLeft>& d);
};
