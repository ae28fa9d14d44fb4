/*
 * Activates the `Tutorial` object when a collider tagged "Player" enters; nothing here hides it
 * again.
 */
#include "levels/missions/tut_script.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void TutScript::onTriggerEnter(engine::Collider& other) {
    if (levels::tagged(other, "Player")) levels::setActive(Tutorial, true);
}

void TutScript::describe(engine::Describe<TutScript>& d) {
    d.field("Tutorial", &TutScript::Tutorial);
}
