/*
 * On the first frame, hands the player to the minimap found by its tag; without a tagged object or
 * its Minimap component, nothing happens.
 */
#include "levels/vehicles/map_controller.h"

#include "platform/describe.h"
#include "platform/minimap.h"

void MapController::onFirstFrame() {
    engine::SceneObject* map = world().findWithTag("MiniMap");
    if (!map) return;
    if (auto* minimap = map->getComponent<minimap::Minimap>()) minimap->setTarget(Player.get());
}

void MapController::describe(engine::Describe<MapController>& d) {
    d.field("Player", &MapController::Player);
}
