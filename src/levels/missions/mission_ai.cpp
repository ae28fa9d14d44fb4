/*
 * Runs a level's mission from set-up to its end, branching on `mission` both in the first frame
 * and in MissionDone. Set-up starts a clock, counts soldiers or hides controls, depending on the
 * kind. Reports then arrive through MissionDone, which completes the level, lowers the soldier
 * count or starts the bomb routine. The level is lost either when the clock runs out or when the
 * player stands too near the blast. Both outcomes go to a GameManager looked up at that moment.
 */
#include "levels/missions/mission_ai.h"

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "platform/describe.h"

namespace {

// The numbers repeat the values of Mission, so a new kind needs an entry here as well as a case in
// both switches below.
constexpr engine::EnumEntry kMissions[] = {
    {"Mission1", 0}, {"Mission2", 1}, {"Mission3", 2}, {"Mission4", 3}, {"Mission5", 4}, {"Mission6", 5},
};

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

// Every active object of the hierarchy under `root`, the root included, parents before children.
void collectActive(engine::SceneObject& root, std::vector<engine::SceneObject*>& out) {
    // Nothing beneath an inactive object is active in the hierarchy, so the whole branch can be
    // dropped here.
    if (!root.activeInHierarchy()) return;
    out.push_back(&root);
    for (const auto& child : root.children()) collectActive(*child, out);
}

}  // namespace

// The pointer is not read; its type alone selects this overload.
std::span<const engine::EnumEntry> enumEntries(Mission*) {
    return kMissions;
}

void MissionAI::onFirstFrame() {
    switch (mission) {
        case Mission::Mission1:
            return;
        case Mission::Mission2:
            setActive(btnWeapon, false);
            // The first tick comes at 2 s and leaves 29, so the thirtieth tick, at about 31 s,
            // brings the clock to zero.
            showClock(30);
            invokeRepeating("timeClock", 2.0f, 1.0f);
            startRoutine(assignCarSpecial(), "assignCarSpecial");
            return;
        case Mission::Mission3:
            startRoutine(assignSniper(), "assignSniper");
            // Counted once, at set-up; after this the number changes only through MissionDone.
            enemiesToKill = activeSoldiers();
            setActive(moveJoystick, false);
            return;
        case Mission::Mission4:
            showClock(120);
            invokeRepeating("timeClock", 2.0f, 1.0f);
            return;
        case Mission::Mission5:
            setActive(btnWeapon, false);
            startRoutine(assignBomb(), "assignBomb");
            return;
        case Mission::Mission6:
            startRoutine(assignSniper(), "assignSniper");
            enemiesToKill = activeSoldiers();
            return;
    }
}

void MissionAI::showClock(int seconds) {
    if (engine::TextLabel* label = txtTimer.get()) {
        // The label's parent is what gets switched on. The label's text is left alone until the
        // first tick writes it.
        if (engine::SceneObject* display = label->object().parent()) display->setActive(true);
    } else {
        engine::Log::warning("MissionAI: the mission clock has no txtTimer to show");
    }
    // Set even when there is no label, so the mission can still be lost on time without a visible
    // clock.
    timer = seconds;
}

int MissionAI::activeSoldiers() const {
    return static_cast<int>(world().findAllWithTag("Soldier").size());
}

void MissionAI::MissionDone() {
    switch (mission) {
        case Mission::Mission1:
        case Mission::Mission4:
            completeLevel();
            return;
        case Mission::Mission2:
            completeLevel();
            engine::Log::info("Mission DOne");
            return;
        case Mission::Mission3:
        case Mission::Mission6:
            // With three soldiers the first two reports leave 2 and 1 and return, and the third
            // completes the level. If none were counted, the first report gives -1 and completes
            // it at once.
            enemiesToKill = enemiesToKill - 1;
            if (enemiesToKill > 0) return;
            completeLevel();
            engine::Log::info("Mission DOne");
            return;
        case Mission::Mission5:
            startRoutine(placingBomb(), "placingBomb");
            return;
    }
}

void MissionAI::timeClock() {
    timer = timer - 1;
    if (engine::TextLabel* label = txtTimer.get()) label->text = std::to_string(timer);
    // Running out of time has its own reason in Mission2, where the getaway car has escaped.
    if (timer <= 0)
        gameOver(mission == Mission::Mission2 ? LossReason::GetawayEscaped : LossReason::MissionClock);
}

engine::Routine MissionAI::assignCarSpecial() {
    co_await engine::waitSeconds(0.5f);
    engine::Log::info("car special assigning");
    if (engine::Collider* target = carSpecialCollider.get())
        world().sendMessage(target->object(), "Action", {}, false);
}

engine::Routine MissionAI::assignSniper() {
    co_await engine::waitSeconds(0.5f);
}

engine::Routine MissionAI::assignBomb() {
    co_await engine::waitSeconds(0.5f);
}

engine::Routine MissionAI::placingBomb() {
    if (once) co_return;
    // Set before the lookups, so a later report ends at the check above even if this run stops
    // early.
    once = true;

    engine::SceneObject* carried = world().find("_Time_Bomb");
    if (!carried) {
        engine::Log::error("MissionAI: no object named _Time_Bomb");
        co_return;
    }
    // Hiding the carried bomb also takes away a plant button whose `carried` is this object.
    carried->setActive(false);
    engine::Ref<engine::SceneObject> place = world().find("_bombPlacingPosition");
    if (!place) {
        engine::Log::error("MissionAI: no object named _bombPlacingPosition");
        co_return;
    }
    // Copied before the waits, so the explosion has a place even if the placing object is gone by
    // then.
    const engine::Vec3 position = place->transform().position();
    const engine::Quat rotation = place->transform().rotation();
    engine::SceneObject* bomb = world().instantiate(timeBomb, position, rotation);
    if (!bomb) co_return;  // the engine has written why
    bomb->transform().setLocalScale(engine::Vec3(1, 1, 1));
    // Kept as a Ref because the copy may be destroyed during the wait; it is asked for again
    // before use.
    placedBomb = bomb;

    co_await engine::waitSeconds(15.0f);

    // The template is let go, so this play can place no second bomb from it; the placed copy goes
    // with the blast.
    timeBomb = {};
    if (engine::SceneObject* copy = placedBomb.get()) world().destroy(copy);
    world().instantiate(explosion, position, rotation);
    if (engine::SceneObject* root = explosionObjects.get()) {
        // The list is complete before any component is added. Pieces that already have a body keep
        // it and only have their drag changed.
        std::vector<engine::SceneObject*> pieces;
        collectActive(*root, pieces);
        for (engine::SceneObject* piece : pieces) {
            engine::RigidBody* body = piece->getComponent<engine::RigidBody>();
            if (!body) body = piece->addComponent<engine::RigidBody>();
            body->setDrag(1.0f);
        }
    }

    co_await engine::waitSeconds(4.0f);

    engine::SceneObject* player = world().findWithTag("Player");
    if (!player) {
        engine::Log::error("MissionAI: no object tagged Player");
        co_return;
    }
    // The player is judged 4 s after the blast, from where the placing object is now, or from the
    // saved position if it is gone. At exactly 8 units the player survives.
    const engine::Vec3 placed = place ? place->transform().position() : position;
    if (glm::distance(player->transform().position(), placed) < kBlastRadius) {
        setActive(pnBlood, true);
        gameOver(LossReason::Blast);
    } else {
        completeLevel();
    }
}

void MissionAI::completeLevel() {
    // Looked up on each call; without a manager the level simply goes on after the warning.
    if (GameManager* manager = world().findObjectOfType<GameManager>())
        manager->LevelComplete();
    else
        engine::Log::warning("MissionAI: no live GameManager to complete the level");
}

void MissionAI::gameOver(LossReason why) {
    if (GameManager* manager = world().findObjectOfType<GameManager>())
        manager->GameOver(why);
    else
        engine::Log::warning("MissionAI: no live GameManager to end the level");
}

// The names given to invokeRepeating and startRoutine above match the ones registered here, so a
// rename has to change both.
void MissionAI::describe(engine::Describe<MissionAI>& d) {
    d.field("mission", &MissionAI::mission)
        .field("enemiesToKill", &MissionAI::enemiesToKill)
        .field("btnWeapon", &MissionAI::btnWeapon)
        .field("carSpecialCollider", &MissionAI::carSpecialCollider)
        .field("txtTimer", &MissionAI::txtTimer)
        .field("timer", &MissionAI::timer)
        .field("moveJoystick", &MissionAI::moveJoystick)
        .field("timeBomb", &MissionAI::timeBomb)
        .field("explosion", &MissionAI::explosion)
        .field("explosionObjects", &MissionAI::explosionObjects)
        .field("pnBlood", &MissionAI::pnBlood)
        .field("once", &MissionAI::once)
        .handler("MissionDone", &MissionAI::MissionDone)
        .handler("timeClock", &MissionAI::timeClock)
        .routine("assignCarSpecial", &MissionAI::assignCarSpecial)
        .routine("assignSniper", &MissionAI::assignSniper)
        .routine("assignBomb", &MissionAI::assignBomb)
        .routine("placingBomb", &MissionAI::placingBomb);
}

namespace levels {

void reportMissionDone(const engine::Ref<MissionAI>& mission, const char* who) {
    if (MissionAI* director = mission.get())
        director->MissionDone();
    else
        engine::Log::warning(std::string(who) + ": no mission director to report to");
}

}  // namespace levels
