/*
 * Turns a pedestrian entering the trigger towards NextPoint. The tagged collider belongs to a
 * child object, so PeopleLookAt is sought on its parent; an empty NextPoint changes nothing.
 */
#include "levels/scenery/population_path_definer.h"

#include "levels/level_actions.h"
#include "levels/scenery/people_look_at.h"
#include "platform/describe.h"

void populationPathDefiner::onTriggerEnter(engine::Collider& other) {
    if (!levels::tagged(other, "people")) return;
    engine::SceneObject* walker = other.object().parent();
    PeopleLookAt* look = walker ? walker->getComponent<PeopleLookAt>() : nullptr;
    if (look) look->ChangeTarget(NextPoint.get());
}

void populationPathDefiner::describe(engine::Describe<populationPathDefiner>& d) {
    d.field("NextPoint", &populationPathDefiner::NextPoint);
}
