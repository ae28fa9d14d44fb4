/*
 * Keeps running tallies of the colliders that enter and leave a trigger, putting both events
 * through one tag filter.
 */
#include "platform/engine/describe.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/physics.h"

namespace engine {

void TriggerEvents::describe(Describe<TriggerEvents>& d) {
    d.field("tag", &TriggerEvents::tag)
        .field("logEvents", &TriggerEvents::logEvents)
        .field("enterCount", &TriggerEvents::enterCount)
        .field("exitCount", &TriggerEvents::exitCount)
        .field("inside", &TriggerEvents::inside);
}

// An empty tag lets every collider count.
bool TriggerEvents::counts(const Collider& other) const {
    return tag.empty() || other.object().compareTag(tag);
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (!counts(other)) return;
    ++enterCount;
    ++inside;
    if (logEvents) Log::info("trigger: " + object().name() + " entered by " + other.object().name());
}

void TriggerEvents::onTriggerExit(Collider& other) {
    if (!counts(other)) return;
    ++exitCount;
    // An exit can arrive without a counted enter, for instance after tag was changed in between,
    // so inside stops at zero while exitCount still rises.
    if (inside > 0) --inside;
    if (logEvents) Log::info("trigger: " + object().name() + " left by " + other.object().name());
}

}  // namespace engine
