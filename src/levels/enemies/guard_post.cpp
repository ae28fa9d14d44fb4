#include "levels/enemies/guard_post.h"

#include "levels/player/health.h"
#include "platform/describe.h"

void GuardPost::onFrame() {
    const Health* soldier = guard.get();
    if (soldier && !soldier->isDead()) return;
    // A post whose soldier is down (or was never set) fires on nobody.
    object().setActive(false);
}

void GuardPost::describe(engine::Describe<GuardPost>& d) {
    d.field("guard", &GuardPost::guard);
}
