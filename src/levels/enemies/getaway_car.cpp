/*
 * Moves a car from waypoint to waypoint and decides when the player has caught it. Action starts
 * the flight; each frame then drives first and measures the player's distance from the new
 * position. The caught flag is final: it stops both Action and onFrame, so the mission is reported
 * once.
 */
#include "levels/enemies/getaway_car.h"

#include "platform/describe.h"

void GetawayCar::Action() {
    if (fleeing || caught) return;
    fleeing = true;
    engine::Log::info("GetawayCar: fleeing");
}

void GetawayCar::onFrame() {
    if (!fleeing || caught) return;
    const float dt = time().delta();
    drive(dt);
    watchPlayer(dt);
}

// Straight legs from point to point, facing the way it goes; it stops at the last point.
void GetawayCar::drive(float dt) {
    engine::Transform& t = transform();
    float left = speed * dt;
    // One frame may pass several points: with 0.6 left and a point 0.2 ahead, the car lands on it
    // and spends 0.4 on the next leg.
    while (left > 0 && nextPoint < static_cast<int>(route.size())) {
        engine::SceneObject* point = route[static_cast<std::size_t>(nextPoint)].get();
        if (!point) {
            ++nextPoint;
            continue;
        }
        engine::Vec3 to = point->transform().position() - t.position();
        // Height is ignored, so the car keeps its own Y on every leg.
        to.y = 0;
        const float distance = glm::length(to);
        // A zero distance also lands here, since left is above zero, so the division below never
        // gets zero.
        if (distance <= left) {
            t.setPosition(t.position() + to);
            left -= distance;
            ++nextPoint;
            continue;
        }
        const engine::Vec3 way = to / distance;
        t.setPosition(t.position() + way * left);
        t.setRotation(engine::math::lookRotation(way));
        left = 0;
    }
}

void GetawayCar::watchPlayer(float dt) {
    engine::SceneObject* chaser = player.get();
    if (!chaser || !chaser->activeInHierarchy()) return;
    const float d = engine::math::horizontalDistance(chaser->transform().position(), transform().position());
    // The time must be unbroken: one frame beyond closeDistance sets it back to zero.
    closeFor = d <= closeDistance ? closeFor + dt : 0;
    if (d > contactDistance && closeFor < closeTime) return;
    caught = true;
    fleeing = false;
    engine::Log::info("GetawayCar: caught");
    levels::reportMissionDone(mission, "GetawayCar");
}

void GetawayCar::describe(engine::Describe<GetawayCar>& d) {
    d.field("route", &GetawayCar::route)
        .field("speed", &GetawayCar::speed)
        .field("player", &GetawayCar::player)
        .field("mission", &GetawayCar::mission)
        .field("contactDistance", &GetawayCar::contactDistance)
        .field("closeDistance", &GetawayCar::closeDistance)
        .field("closeTime", &GetawayCar::closeTime)
        .field("fleeing", &GetawayCar::fleeing)
        .field("caught", &GetawayCar::caught)
        .field("nextPoint", &GetawayCar::nextPoint)
        .field("closeFor", &GetawayCar::closeFor);
    d.message("Action", &GetawayCar::Action);
}
