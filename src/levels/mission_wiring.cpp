/*
 * Scene events are turned into calls on a mission director, the GameManager or scene-wired
 * targets, through trigger volumes and checks made in each frame. The objective zone, the getaway
 * car and the passenger count each set a flag before calling report, so each reports at most once.
 * The car stays idle until Action arrives; from then on a frame first moves it and then measures
 * the player's distance from the new position. The wreck ends the level through the GameManager
 * instead of a director.
 */
#include "levels/mission_wiring.h"

#include <cmath>

#include "flow/game_manager.h"
#include "platform/describe.h"

namespace {

void report(const engine::Ref<MissionAI>& mission, const char* who) {
    // The callers have already set their flag by now, so without a director the objective is lost
    // with only this warning and is not retried.
    if (MissionAI* director = mission.get())
        director->MissionDone();
    else
        engine::Log::warning(std::string(who) + ": no mission director to report to");
}

}  // namespace

void ObjectiveTrigger::onTriggerEnter(engine::Collider& other) {
    if (reported || !other.object().compareTag("Player")) return;
    // Set before the call, so that a second entry, even one caused by MissionDone itself, returns
    // above.
    reported = true;
    report(mission, "ObjectiveTrigger");
}

void ObjectiveTrigger::describe(engine::Describe<ObjectiveTrigger>& d) {
    d.field("mission", &ObjectiveTrigger::mission).field("reported", &ObjectiveTrigger::reported);
}

void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    // `entered` is set on the first entry in either mode, but it blocks later entries only when
    // `once` is on.
    if ((once && entered) || !other.object().compareTag("Player")) return;
    entered = true;
    const std::vector<engine::ButtonBinding> bindings = onEnter;  // a handler may switch this zone off
    for (const engine::ButtonBinding& b : bindings)
        if (engine::SceneObject* target = b.target.get())
            world().sendMessage(*target, b.handler, b.arg ? std::optional<double>(*b.arg) : std::nullopt);
}

void PlayerTrigger::describe(engine::Describe<PlayerTrigger>& d) {
    d.field("onEnter", &PlayerTrigger::onEnter)
        .field("once", &PlayerTrigger::once)
        .field("entered", &PlayerTrigger::entered);
}

void GetawayCar::Action() {
    // A repeated message during the flight changes nothing, and a caught car cannot be set off
    // again.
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
    // The distance this frame may still cover. At speed 12 and a frame of 0.05 s it is 0.6: a
    // point 0.4 away is reached, and the remaining 0.2 goes into the next leg.
    float left = speed * dt;
    while (left > 0 && nextPoint < static_cast<int>(route.size())) {
        engine::SceneObject* point = route[static_cast<std::size_t>(nextPoint)].get();
        // A point that no longer exists is skipped without using up any distance.
        if (!point) {
            ++nextPoint;
            continue;
        }
        engine::Vec3 to = point->transform().position() - t.position();
        // Height is ignored, so the car keeps its own y and turns only about the vertical.
        to.y = 0;
        const float distance = glm::length(to);
        // This branch also takes a distance of zero, which keeps the division below from dividing
        // by it.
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
    // The time must be unbroken. With the defaults, 2.9 s within 12 units followed by one frame at
    // 13 starts again from zero.
    closeFor = d <= closeDistance ? closeFor + dt : 0;
    if (d > contactDistance && closeFor < closeTime) return;
    caught = true;
    fleeing = false;
    engine::Log::info("GetawayCar: caught");
    report(mission, "GetawayCar");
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
    // MissionAI sends this message by name, so the string has to stay "Action".
    d.message("Action", &GetawayCar::Action);
}

void PlantBombButton::onFrame() {
    engine::SceneObject* b = button.get();
    if (!b) return;
    engine::SceneObject* p = player.get();
    engine::SceneObject* spot = target.get();
    // The range limit itself counts as inside; a missing spot or an inactive player hides the
    // button.
    const bool inRange =
        p && spot && p->activeInHierarchy() &&
        engine::math::horizontalDistance(p->transform().position(), spot->transform().position()) <= range;
    const bool carrying = carried && carried->activeInHierarchy();
    if (b->activeSelf() != (inRange && carrying)) b->setActive(inRange && carrying);
}

void PlantBombButton::describe(engine::Describe<PlantBombButton>& d) {
    d.field("player", &PlantBombButton::player)
        .field("target", &PlantBombButton::target)
        .field("carried", &PlantBombButton::carried)
        .field("button", &PlantBombButton::button)
        .field("range", &PlantBombButton::range);
}

void PassengerCount::onFrame() {
    // An empty list would pass the loop below and report in the first frame.
    if (reported || seated.empty()) return;
    for (const auto& s : seated)
        if (!s || !s->activeInHierarchy()) return;
    reported = true;
    report(mission, "PassengerCount");
}

void PassengerCount::describe(engine::Describe<PassengerCount>& d) {
    d.field("seated", &PassengerCount::seated)
        .field("mission", &PassengerCount::mission)
        .field("reported", &PassengerCount::reported);
}

void Wreck::onFirstFrame() {
    if (engine::SceneObject* vehicle = at.get()) transform().setPosition(vehicle->transform().position());
    startRoutine(endLevel(), "endLevel");
}

engine::Routine Wreck::endLevel() {
    // The manager is fetched after the wait, so it is the one present when the level ends.
    co_await engine::waitSeconds(delay);
    if (GameManager* manager = GameManager::instance.get())
        manager->GameOver();
    else
        engine::Log::warning("Wreck: no GameManager to end the level");
}

void Wreck::describe(engine::Describe<Wreck>& d) {
    d.field("delay", &Wreck::delay).field("at", &Wreck::at);
    d.routine("endLevel", &Wreck::endLevel);
}

bool GuideArrow::toGo(std::size_t i) const {
    // An entry in `until` decides alone: if it is null, the leg counts as done and its target is
    // not consulted.
    const engine::Ref<engine::SceneObject>& watched = i < until.size() ? until[i] : targets[i];
    return watched && watched->activeInHierarchy();
}

void GuideArrow::onFrame() {
    LookAtTargetController* pointer = arrow.get();
    if (!pointer) return;
    // The search starts from zero in each frame, so an earlier leg whose watched object becomes
    // active again gets the arrow back.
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
