/*
 * Puts the stored level's briefing into a label and stops game time while the panel is up. The
 * first frame and the open button set the time scale to 0 and the close button returns it to 1, so
 * showing the panel and stopping time go together.
 */
#include "flow/mission_ui.h"

#include "flow/preferences.h"
#include "platform/describe.h"

void MissionUI::onFirstFrame() {
    if (panelMission) panelMission->setActive(true);
    const int level = Preferences::Instance().Level();
    // Levels count from 1 and the list from 0, so level 3 reads missions[2]; a level outside the
    // list leaves the label as it was.
    if (level >= 1 && level <= static_cast<int>(missions.size())) {
        if (engine::TextLabel* label = txtMission.get())
            label->text = missions[static_cast<std::size_t>(level - 1)];
    } else {
        engine::Log::error("MissionUI: no briefing text for level " + std::to_string(level));
    }
    world().time().setScale(0);
}

void MissionUI::btnCloseBriefing() {
    world().time().setScale(1);
    if (panelMission) panelMission->setActive(false);
}

void MissionUI::btnOpenBriefing() {
    world().time().setScale(0);
    if (panelMission) panelMission->setActive(true);
}

void MissionUI::describe(engine::Describe<MissionUI>& d) {
    d.field("txtMission", &MissionUI::txtMission)
        .field("panelMission", &MissionUI::panelMission)
        .field("missions", &MissionUI::missions);
    d.handler("btnCloseBriefing", &MissionUI::btnCloseBriefing)
        .handler("btnOpenBriefing", &MissionUI::btnOpenBriefing);
}
