/*
 * Faces the pedestrian to its start target once, then again at each ChangeTarget call; a null
 * target leaves the facing alone.
 */
#include "levels/scenery/people_look_at.h"

#include "platform/describe.h"

void PeopleLookAt::onFirstFrame() {
    ChangeTarget(startTarget.get());
}

void PeopleLookAt::ChangeTarget(engine::SceneObject* target) {
    if (!target) return;
    object().transform().lookAt(target->transform().position(), engine::Vec3(0, 1, 0));
}

void PeopleLookAt::describe(engine::Describe<PeopleLookAt>& d) {
    d.field("startTarget", &PeopleLookAt::startTarget);
}
