/*
 * Casts a ray down repeatedly, restarting just under each surface that does not count, until one
 * does or the distance runs out.
 */
#include "levels/vehicles/ground_below.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kEveryLayer = ~0u;

bool isPartOf(const engine::SceneObject& part, const engine::SceneObject& whole) {
    for (const engine::SceneObject* o = &part; o; o = o->parent())
        if (o == &whole) return true;
    return false;
}

}  // namespace

std::optional<engine::RaycastHit> groundBelow(engine::World& world, const engine::SceneObject& vehicle,
                                              float maxDistance) {
    const engine::Vec3 down(0, -1, 0);
    const engine::Vec3 origin = vehicle.transform().position();
    engine::Vec3 from = origin;
    // Caps the restarts, so a deep stack of passed colliders ends with no result after 16 rays.
    for (int tries = 0; tries < 16; ++tries) {
        // Distance already covered comes off the limit: with 100 allowed and a restart 3.01 below
        // the origin, 96.99 is left.
        const float left = maxDistance - (origin.y - from.y);
        engine::RaycastHit hit;
        if (left <= 0 || !engine::Physics::raycast(world, from, down, hit, left, kEveryLayer,
                                                   engine::TriggerQuery::Collide))
            return std::nullopt;
        const engine::SceneObject* o = hit.object();
        const bool passes =
            o && (isPartOf(*o, vehicle) || (hit.collider->isTrigger() && !o->compareTag("Water")));
        if (!passes) return hit;
        from = hit.point + down * 0.01f;
    }
    return std::nullopt;
}
