/*
 * Supplies the levels' data for the goal zones, while GoalZone in the header runs it. The
 * first-frame list is applied at start; a "Player" collider then sets off closing, the wait,
 * completeLevel and afterwards, in that order. Levels 5 and 6 take their table and fields from
 * ShipZone, and level 1 overrides both hooks to move its vehicle into place.
 */
#include "levels/scripts/goal_zones.h"

#include "flow/game_manager.h"
#include "platform/describe.h"
#include "platform/tween.h"

using levels::hidden;
using levels::off;
using levels::on;

namespace levels {

// The manager is looked up at the moment of completion, after the wait; without one, the zone
// still goes on to its afterwards switches.
void completeLevel() {
    if (GameManager* manager = GameManager::instance.get()) manager->LevelComplete();
}

}  // namespace levels

namespace Level_1 {

// Level 1 parks the car with a tween instead of switching the level's objects.
const levels::ZoneTable<Parking> Parking::table = {
    .routine = "CompleteMyLevel",
    .firstFrame = {},
    .closing = {},
    .wait = 1.0f,
    .afterwards = {off(&Parking::MiniMap), off(&Parking::Car), off(&Parking::Cartut)},
};

// Runs before the closing routine starts, so the marker is hidden and the box off before the
// vehicle is moved.
void Parking::onPlayerEnters() {
    levels::hideRenderer(FinishPoint);
    // Fire once: the car sits in the bay from now on.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

// Replaces the base's closing switches, which is why this level's closing list is empty. Both
// tweens last 0.1 s against a wait of 1 s, so the move comes well before Car is switched off. If
// either reference is empty nothing moves, but the sequence carries on.
void Parking::takeOutOfPlay() {
    engine::SceneObject* vehicle = Vehicle.get();
    engine::SceneObject* place = finalPlace.get();
    if (!vehicle || !place) return;
    tween::move(*vehicle, place->transform().position(), 0.1f).setSnapping(false);
    // The rotation tween turns the local rotation, so aim it at the world pose through the parent.
    engine::Quat local = place->transform().rotation();
    // World rotation is parent times local, so the parent's inverse gives the local one: a parent
    // yawed 90 degrees and a place yawed 120 leave 30.
    if (engine::Transform* parent = vehicle->transform().parent())
        local = glm::inverse(parent->rotation()) * local;
    tween::rotate(*vehicle, engine::math::toEuler(local), 0.1f);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Vehicle", &Parking::Vehicle)
        .field("finalPlace", &Parking::finalPlace)
        .field("Car", &Parking::Car)
        .field("Cartut", &Parking::Cartut)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .inherit<levels::GoalZone<Parking>>();
}

}  // namespace Level_1

namespace Level_2 {

// What the first frame switches off, closing switches back on, after the player's camera, control
// and car are off. MiniMap stays until the 9 s are over.
const levels::ZoneTable<Parking> Parking::table = {
    .routine = "CompleteMyLevel",
    .firstFrame = {off(&Parking::AnimatedCar), off(&Parking::EndAnimatedCamera), off(&Parking::Police)},
    .closing = {off(&Parking::PlayerCamera), off(&Parking::CarControl), off(&Parking::Car),
                on(&Parking::EndAnimatedCamera), on(&Parking::AnimatedCar), on(&Parking::Police),
                hidden(&Parking::FinishPoint)},
    .wait = 9.0f,
    .afterwards = {off(&Parking::MiniMap)},
};

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Car", &Parking::Car)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("CarControl", &Parking::CarControl)
        .field("EndAnimatedCamera", &Parking::EndAnimatedCamera)
        .field("AnimatedCar", &Parking::AnimatedCar)
        .field("Police", &Parking::Police)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .inherit<levels::GoalZone<Parking>>();
}

}  // namespace Level_2

namespace Level_3 {

// The scene holds EndAnimation inactive at start, so the level has no first-frame step.
const levels::ZoneTable<PArking> PArking::table = {
    .routine = "CompleteMyLevel",
    .firstFrame = {},
    .closing = {off(&PArking::PlayerCamera), off(&PArking::Car), off(&PArking::CarControls),
                on(&PArking::EndAnimation)},
    .wait = 10.0f,
    .afterwards = {off(&PArking::MiniMap)},
};

// This zone has no FinishPoint, so its closing list ends with the animation.
void PArking::describe(engine::Describe<PArking>& d) {
    d.field("PlayerCamera", &PArking::PlayerCamera)
        .field("Car", &PArking::Car)
        .field("CarControls", &PArking::CarControls)
        .field("EndAnimation", &PArking::EndAnimation)
        .field("MiniMap", &PArking::MiniMap)
        .inherit<levels::GoalZone<PArking>>();
}

}  // namespace Level_3

namespace Level_4 {

// The scene holds EndAnimation inactive at start, so the level has no first-frame step.
const levels::ZoneTable<Parking> Parking::table = {
    .routine = "CompleteMyLevel",
    .firstFrame = {},
    .closing = {off(&Parking::PlayerCAmera), off(&Parking::Car), off(&Parking::CArControl),
                on(&Parking::EndAnimation), hidden(&Parking::FinishPoint)},
    .wait = 12.0f,
    .afterwards = {off(&Parking::MiniMap)},
};

// The strings are the registered names and repeat the members' odd capitals; editing one changes
// the registration.
void Parking::describe(engine::Describe<Parking>& d) {
    d.field("PlayerCAmera", &Parking::PlayerCAmera)
        .field("Car", &Parking::Car)
        .field("CArControl", &Parking::CArControl)
        .field("EndAnimation", &Parking::EndAnimation)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .inherit<levels::GoalZone<Parking>>();
}

}  // namespace Level_4

namespace Level_5 {

// Adds nothing of its own: ShipZone registers the fields and passes on to GoalZone for the
// routine.
void Parking::describe(engine::Describe<Parking>& d) {
    d.inherit<levels::ShipZone<Parking>>();
}

}  // namespace Level_5

namespace Level_6 {

// As in level 5, but the template is instantiated with this namespace's Parking, so the table is a
// separate object.
void Parking::describe(engine::Describe<Parking>& d) {
    d.inherit<levels::ShipZone<Parking>>();
}

}  // namespace Level_6

namespace Level_7 {

// The camera goes off after the closing animation is on.
const levels::ZoneTable<Parking> Parking::table = {
    .routine = "CompleteMyANimation",
    .firstFrame = {off(&Parking::EndAnimation)},
    .closing = {off(&Parking::Heli), off(&Parking::HeliControls), on(&Parking::EndAnimation),
                off(&Parking::Playercamera), hidden(&Parking::FinishPoint)},
    .wait = 14.0f,
    .afterwards = {off(&Parking::MiniMap)},
};

// The base registers the routine under this table's name, "CompleteMyANimation", where the other
// levels use "CompleteMyLevel".
void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Heli", &Parking::Heli)
        .field("HeliControls", &Parking::HeliControls)
        .field("EndAnimation", &Parking::EndAnimation)
        .field("FinishPoint", &Parking::FinishPoint)
        .field("Playercamera", &Parking::Playercamera)
        .field("MiniMap", &Parking::MiniMap)
        .inherit<levels::GoalZone<Parking>>();
}

}  // namespace Level_7

namespace Level_8 {

// EndingAnimation is off from the first frame until closing, where it comes on once the camera,
// bus and controls are off.
const levels::ZoneTable<Parking> Parking::table = {
    .routine = "CompleteMyLevel",
    .firstFrame = {off(&Parking::EndingAnimation)},
    .closing = {off(&Parking::PlayerCamera), off(&Parking::Bus), off(&Parking::BusControls),
                on(&Parking::EndingAnimation), hidden(&Parking::Finishpoint)},
    .wait = 10.0f,
    .afterwards = {off(&Parking::MiniMap)},
};

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Bus", &Parking::Bus)
        .field("BusControls", &Parking::BusControls)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("Finishpoint", &Parking::Finishpoint)
        .field("EndingAnimation", &Parking::EndingAnimation)
        .field("MiniMap", &Parking::MiniMap)
        .inherit<levels::GoalZone<Parking>>();
}

}  // namespace Level_8
