/*
 * Carries out a single step on one scene object: on and off go to setActive, while hiding disables
 * its mesh renderers and skips an empty reference.
 */
#include "levels/scripts/switches.h"

#include "platform/engine.h"

namespace levels {

void hideRenderer(const ObjectRef& object) {
    engine::SceneObject* o = object.get();
    if (!o) return;
    for (engine::MeshRenderer* renderer : o->getComponents<engine::MeshRenderer>())
        renderer->setEnabled(false);
}

void apply(const ObjectRef& object, Turn turn) {
    switch (turn) {
        case Turn::Off:
            return setActive(object, false);
        case Turn::On:
            return setActive(object, true);
        case Turn::HideRenderer:
            return hideRenderer(object);
    }
}

}  // namespace levels
