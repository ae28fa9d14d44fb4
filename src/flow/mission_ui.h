#pragma once
// The mission briefing: shows the current level's text when the level starts and holds the game still
// until the player closes it; a HUD button opens it again.
#include <string>
#include <vector>

#include "platform/engine_fwd.h"

class MissionUI : public engine::Behaviour {
  public:
    engine::Ref<engine::TextLabel> txtMission;
    engine::Ref<engine::SceneObject> panelMission;
    std::vector<std::string> missions;

    void onFirstFrame() override;
    void btnCloseBriefing();
    void btnOpenBriefing();

    static void describe(engine::Describe<MissionUI>& d);
};
