/*
 * Each frame aims the arrow at the first target whose leg is unfinished, or switches the arrow's
 * object off when none is left.
 */
#include "levels/missions/guide_arrow.h"

#include "levels/scenery/look_at_target_controller.h"
#include "platform/describe.h"

bool GuideArrow::toGo(std::size_t i) const {
    const engine::Ref<engine::SceneObject>& watched = i < until.size() ? until[i] : targets[i];
    return watched && watched->activeInHierarchy();
}

void GuideArrow::onFrame() {
    LookAtTargetController* pointer = arrow.get();
    if (!pointer) return;
    // With three targets, leg 0 done and leg 1 open, this stops at 1; a null target is passed over
    // like a finished leg.
    std::size_t i = 0;
    while (i < targets.size() && !(targets[i] && toGo(i))) ++i;
    leg = static_cast<int>(i);
    const bool show = i < targets.size();
    if (show) pointer->Target = targets[i];
    if (pointer->object().activeSelf() != show) pointer->object().setActive(show);
}

void GuideArrow::describe(engine::Describe<GuideArrow>& d) {
    d.field("arrow", &GuideArrow::arrow)
        .field("targets", &GuideArrow::targets)
        .field("until", &GuideArrow::until)
        .field("leg", &GuideArrow::leg);
}
