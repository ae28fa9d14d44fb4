/*
 * Copies the director's count of remaining soldiers into a HUD label, and turns its own object off
 * when there is no director or the mission is not a sniper one.
 */
#include "levels/missions/soldiers_left.h"

#include <string>

#include "levels/missions/mission_ai.h"
#include "platform/describe.h"

std::string SoldiersLeft::textFor(int left) {
    return left > 0 ? "Soldiers left " + std::to_string(left) : "All soldiers down";
}

void SoldiersLeft::onFrame() {
    if (!mission) mission = world().findObjectOfType<MissionAI>();
    const MissionAI* director = mission.get();
    if (!director || !director->isSniper()) {
        object().setActive(false);
        return;
    }
    const std::string text = textFor(director->soldiersLeft());
    // Written only when the text differs, so an unchanged count leaves the label alone.
    if (engine::TextLabel* l = label.get(); l && l->text != text) l->text = text;
}

void SoldiersLeft::describe(engine::Describe<SoldiersLeft>& d) {
    d.field("label", &SoldiersLeft::label).field("mission", &SoldiersLeft::mission);
}
