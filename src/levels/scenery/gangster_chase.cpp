/*
 * Each frame turns the gangster a tenth of the remaining way towards a player within range,
 * without moving it.
 */
#include "levels/scenery/gangster_chase.h"

#include "platform/describe.h"

void GangsterChase::onFrame() {
    engine::SceneObject* target = player.get();
    if (!target) return;
    engine::Transform& self = object().transform();
    const engine::Vec3 toPlayer = target->transform().position() - self.position();
    if (!(glm::length(toPlayer) < kNoticeRange)) return;
    // toPlayer keeps its height, so the gangster also tilts.
    self.setRotation(glm::slerp(self.rotation(), engine::math::lookRotation(toPlayer), 0.1f));
}

void GangsterChase::describe(engine::Describe<GangsterChase>& d) {
    d.field("player", &GangsterChase::player);
}
