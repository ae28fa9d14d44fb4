#include "levels/scripts/step.h"

#include "platform/engine.h"
#include "platform/tween.h"

namespace levels {

namespace {

// Parking takes a tenth of a second, without snapping to whole units.
constexpr float kOntoSeconds = 0.1f;

void hideRenderer(engine::SceneObject& o) {
    for (engine::MeshRenderer* renderer : o.getComponents<engine::MeshRenderer>())
        renderer->setEnabled(false);
}

void tweenOnto(engine::SceneObject& o, const engine::SceneObject& place) {
    tween::move(o, place.transform().position(), kOntoSeconds).setSnapping(false);
    // The rotation tween turns the local rotation, so aim it at the world pose through the parent.
    engine::Quat local = place.transform().rotation();
    if (engine::Transform* parent = o.transform().parent()) local = glm::inverse(parent->rotation()) * local;
    tween::rotate(o, engine::math::toEuler(local), kOntoSeconds);
}

}  // namespace

void runSteps(const Steps& steps, const std::vector<ObjectRef>& fields) {
    for (const Step& s : steps) {
        engine::SceneObject* o = fields[s.field].get();
        if (!o) continue;
        switch (s.turn) {
            case Turn::Off:
                o->setActive(false);
                break;
            case Turn::On:
                o->setActive(true);
                break;
            case Turn::Hidden:
                hideRenderer(*o);
                break;
            case Turn::Onto:
                if (const engine::SceneObject* place = fields[s.onto].get()) tweenOnto(*o, *place);
                break;
        }
    }
}

}  // namespace levels
