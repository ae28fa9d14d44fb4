/*
 * Names the map component's settings for the engine's describe system, registers the type, and
 * looks the map up by tag, going from the tagged object to the Minimap on it or below it.
 */
#include "platform/minimap.h"

#include "platform/engine/describe.h"
namespace minimap {

void Minimap::describe(engine::Describe<Minimap>& d) {
    d.field("target", &Minimap::target)
        .field("viewSize", &Minimap::viewSize)
        .field("height", &Minimap::height)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("screenRect", &Minimap::screenRect);
}

Minimap* find(engine::World& world) {
    engine::SceneObject* tagged = world.findWithTag("MiniMap");
    return tagged ? tagged->getComponentInChildren<Minimap>(true) : nullptr;
}

void registerMinimapTypes(engine::Registry& registry) {
    registry.add<Minimap>("Minimap");
}

}  // namespace minimap
