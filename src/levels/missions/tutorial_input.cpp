#include "levels/missions/tutorial_input.h"

#include <cmath>

#include "flow/game_manager.h"
#include "levels/player/vehicle_entry.h"
#include "platform/describe.h"

void TutorialInput::onAfterFrame() {
    watchPlayer();
    if (const VehicleEntry* e = entry.get(); e && e->isSeated()) gotIn = true;
    if (const Weapon* w = weapon.get()) {
        aimed = aimed || w->isAiming();
        fired = fired || w->shotCount() > 0;
    }
    if (const GameManager* manager = GameManager::instance.get(); manager && manager->timer)
        missionStarted = true;
    if (Tutorial* t = tutorial.get()) acknowledge(*t);
}

// The player is whatever carries the "Player" tag: the figure on foot, the car once seated. A switch
// between them starts a new baseline, so getting in is not counted as a move.
void TutorialInput::watchPlayer() {
    engine::SceneObject* player = world().findWithTag("Player");
    if (!player) return;
    const engine::Vec3 position = player->transform().position();
    const float yaw = player->transform().eulerAngles().y;
    if (watched.get() == player) {
        moved += engine::math::horizontalDistance(position, lastPosition);
        turned += std::abs(engine::math::deltaAngle(lastYaw, yaw));
    }
    watched = engine::Ref<engine::SceneObject>(player);
    lastPosition = position;
    lastYaw = yaw;
}

// Only the step on show is acknowledged, never one whose message is still a second away; the health
// bar, the briefing button and the bay call their handlers themselves.
void TutorialInput::acknowledge(Tutorial& t) const {
    if (t.waiting()) return;
    switch (t.count) {
        case 0:
            if (moved >= walkDistance) t.CharacterMove();
            return;
        case 1:
            if (turned >= turnAngle) t.CharacterRotate();
            return;
        case 2:
            if (gotIn) t.PickUpCar();
            return;
        case 3:
            if (aimed) t.GunAimSet();
            return;
        case 4:
            if (fired) t.ShootFire();
            return;
        case 7:
            if (missionStarted) t.MissionKey();
            return;
        default:
            return;
    }
}

void TutorialInput::describe(engine::Describe<TutorialInput>& d) {
    d.field("tutorial", &TutorialInput::tutorial)
        .field("entry", &TutorialInput::entry)
        .field("weapon", &TutorialInput::weapon)
        .field("walkDistance", &TutorialInput::walkDistance)
        .field("turnAngle", &TutorialInput::turnAngle)
        .field("moved", &TutorialInput::moved)
        .field("turned", &TutorialInput::turned)
        .field("gotIn", &TutorialInput::gotIn)
        .field("aimed", &TutorialInput::aimed)
        .field("fired", &TutorialInput::fired)
        .field("missionStarted", &TutorialInput::missionStarted);
}
