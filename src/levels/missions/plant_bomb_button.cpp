/*
 * Each frame decides from the player's distance and the carried bomb whether the plant button is
 * shown.
 */
#include "levels/missions/plant_bomb_button.h"

#include "platform/describe.h"

void PlantBombButton::onFrame() {
    engine::SceneObject* b = button.get();
    // Without a button there is nothing to switch, so the other references are not looked at.
    if (!b) return;
    engine::SceneObject* p = player.get();
    engine::SceneObject* spot = target.get();
    const bool inRange =
        p && spot && p->activeInHierarchy() &&
        engine::math::horizontalDistance(p->transform().position(), spot->transform().position()) <= range;
    const bool carrying = carried && carried->activeInHierarchy();
    // The button is touched only when its state has to change.
    if (b->activeSelf() != (inRange && carrying)) b->setActive(inRange && carrying);
}

void PlantBombButton::describe(engine::Describe<PlantBombButton>& d) {
    d.field("player", &PlantBombButton::player)
        .field("target", &PlantBombButton::target)
        .field("carried", &PlantBombButton::carried)
        .field("button", &PlantBombButton::button)
        .field("range", &PlantBombButton::range);
}
