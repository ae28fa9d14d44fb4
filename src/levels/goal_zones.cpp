/*
 * Ends each driving level when the player's vehicle reaches its goal. A trigger entry by a
 * Player-tagged object starts a routine that swaps the player's objects for the closing scene,
 * waits a fixed time, reports through completeLevel and only then switches the minimap off.
 * Level_1 has no closing scene; it moves the vehicle into place instead. The zones go through the
 * small helpers at the top for switching, hiding and reporting.
 */
#include "levels/goal_zones.h"

#include "flow/game_manager.h"
#include "platform/tween.h"

namespace levels {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

void hideRenderer(const engine::Ref<engine::SceneObject>& object) {
    engine::SceneObject* o = object.get();
    if (!o) return;
    for (engine::MeshRenderer* renderer : o->getComponents<engine::MeshRenderer>()) renderer->setEnabled(false);
}

void completeLevel() {
    // The manager is looked up at the moment of the call, after the routine's wait; without one,
    // nothing is reported.
    if (GameManager* manager = GameManager::instance.get()) manager->LevelComplete();
}

}  // namespace levels

namespace {

// Every zone asks this first, so objects with another tag never start a closing.
bool isPlayer(const engine::Collider& other) { return other.object().compareTag("Player"); }

}  // namespace

namespace Level_1 {

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    levels::hideRenderer(FinishPoint);
    // Fire once: the car sits in the bay from now on.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// Eases the vehicle into the bay in 0.1 s, well inside the one-second wait, so that it stands in
// place before the level is reported complete.
engine::Routine Parking::CompleteMyLevel() {
    engine::SceneObject* vehicle = Vehicle.get();
    engine::SceneObject* place = finalPlace.get();
    // With either reference empty the move is skipped, yet the level still completes.
    if (vehicle && place) {
        tween::move(*vehicle, place->transform().position(), 0.1f).setSnapping(false);
        // The rotation tween turns the local rotation, so aim it at the world pose through the parent.
        engine::Quat local = place->transform().rotation();
        // World rotation is parent times local, so local is the parent's inverse times world: a
        // parent at yaw 90 and a bay at yaw 120 give a local yaw of 30.
        if (engine::Transform* parent = vehicle->transform().parent())
            local = glm::inverse(parent->rotation()) * local;
        tween::rotate(*vehicle, engine::math::toEuler(local), 0.1f);
    }
    co_await engine::waitSeconds(1.0f);
    // MiniMap, Car and Cartut stay as they are through the wait and go off only after the report.
    levels::completeLevel();
    levels::setActive(MiniMap, false);
    levels::setActive(Car, false);
    levels::setActive(Cartut, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    // The routine is registered under the same name startRoutine receives; keep the two alike when
    // renaming.
    d.field("Vehicle", &Parking::Vehicle)
        .field("finalPlace", &Parking::finalPlace)
        .field("Car", &Parking::Car)
        .field("Cartut", &Parking::Cartut)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_1

namespace Level_2 {

// The closing cast must be off at the start, as the routine brings it in by switching it on.
void Parking::onFirstFrame() {
    levels::setActive(AnimatedCar, false);
    levels::setActive(EndAnimatedCamera, false);
    levels::setActive(Police, false);
}

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// The player's camera, controls and car go off and the closing cast comes on with no wait between,
// so the switch takes a single step.
engine::Routine Parking::CompleteMyLevel() {
    levels::setActive(PlayerCamera, false);
    levels::setActive(CarControl, false);
    levels::setActive(Car, false);
    levels::setActive(EndAnimatedCamera, true);
    levels::setActive(AnimatedCar, true);
    levels::setActive(Police, true);
    levels::hideRenderer(FinishPoint);
    // These 9 s are the closing scene's screen time; a longer animation needs a longer wait here,
    // as nothing asks whether it has ended.
    co_await engine::waitSeconds(9.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Car", &Parking::Car)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("CarControl", &Parking::CarControl)
        .field("EndAnimatedCamera", &Parking::EndAnimatedCamera)
        .field("AnimatedCar", &Parking::AnimatedCar)
        .field("Police", &Parking::Police)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_2

namespace Level_3 {

void PArking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

engine::Routine PArking::CompleteMyLevel() {
    levels::setActive(PlayerCamera, false);
    levels::setActive(Car, false);
    levels::setActive(CarControls, false);
    levels::setActive(EndAnimation, true);
    co_await engine::waitSeconds(10.0f);
    levels::completeLevel();
    // Runs after the report, so the minimap is left alone during the closing animation.
    levels::setActive(MiniMap, false);
}

void PArking::describe(engine::Describe<PArking>& d) {
    d.field("PlayerCamera", &PArking::PlayerCamera)
        .field("Car", &PArking::Car)
        .field("CarControls", &PArking::CarControls)
        .field("EndAnimation", &PArking::EndAnimation)
        .field("MiniMap", &PArking::MiniMap)
        .routine("CompleteMyLevel", &PArking::CompleteMyLevel);
}

}  // namespace Level_3

namespace Level_4 {

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// Switches the camera, car and controls off ahead of EndAnimation, and hides the marker so that it
// does not show in the closing scene.
engine::Routine Parking::CompleteMyLevel() {
    levels::setActive(PlayerCAmera, false);
    levels::setActive(Car, false);
    levels::setActive(CArControl, false);
    levels::setActive(EndAnimation, true);
    levels::hideRenderer(FinishPoint);
    co_await engine::waitSeconds(12.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("PlayerCAmera", &Parking::PlayerCAmera)
        .field("Car", &Parking::Car)
        .field("CArControl", &Parking::CArControl)
        .field("EndAnimation", &Parking::EndAnimation)
        .field("MiniMap", &Parking::MiniMap)
        .field("FinishPoint", &Parking::FinishPoint)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_4

namespace Level_5 {

// Without this the closing animation could already be showing while the player is still on the
// way.
void Parking::onFirstFrame() { levels::setActive(Animation, false); }

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// Works through references alone: an empty one is skipped by setActive, so a missing ship or
// camera does not stop the level from completing.
engine::Routine Parking::CompleteMyLevel() {
    levels::setActive(PlayerCamera, false);
    levels::setActive(Ship, false);
    levels::setActive(ShipControl, false);
    levels::setActive(Animation, true);
    co_await engine::waitSeconds(15.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Ship", &Parking::Ship)
        .field("ShipControl", &Parking::ShipControl)
        .field("Animation", &Parking::Animation)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("MiniMap", &Parking::MiniMap)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_5

namespace Level_6 {

// Same start state as in Level_5: Animation is off until the trigger.
void Parking::onFirstFrame() { levels::setActive(Animation, false); }

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// Repeats the Level_5 routine step for step, 15 s included, but as a separate type: a change to
// one does not reach the other.
engine::Routine Parking::CompleteMyLevel() {
    levels::setActive(PlayerCamera, false);
    levels::setActive(Ship, false);
    levels::setActive(ShipControl, false);
    levels::setActive(Animation, true);
    co_await engine::waitSeconds(15.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Ship", &Parking::Ship)
        .field("ShipControl", &Parking::ShipControl)
        .field("Animation", &Parking::Animation)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("MiniMap", &Parking::MiniMap)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_6

namespace Level_7 {

void Parking::onFirstFrame() { levels::setActive(EndAnimation, false); }

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyANimation(), "CompleteMyANimation");
}

// The helicopter goes off first and the player's camera only after EndAnimation is on; there is no
// wait in between, so both changes belong to the same step.
engine::Routine Parking::CompleteMyANimation() {
    levels::setActive(Heli, false);
    levels::setActive(HeliControls, false);
    levels::setActive(EndAnimation, true);
    levels::setActive(Playercamera, false);
    levels::hideRenderer(FinishPoint);
    co_await engine::waitSeconds(14.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Heli", &Parking::Heli)
        .field("HeliControls", &Parking::HeliControls)
        .field("EndAnimation", &Parking::EndAnimation)
        .field("FinishPoint", &Parking::FinishPoint)
        .field("Playercamera", &Parking::Playercamera)
        .field("MiniMap", &Parking::MiniMap)
        .routine("CompleteMyANimation", &Parking::CompleteMyANimation);
}

}  // namespace Level_7

namespace Level_8 {

// Keeps EndingAnimation out of the level until the bus arrives.
void Parking::onFirstFrame() { levels::setActive(EndingAnimation, false); }

void Parking::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startRoutine(CompleteMyLevel(), "CompleteMyLevel");
}

// The marker's renderers are disabled while its object stays active, then 10 s pass before the
// report.
engine::Routine Parking::CompleteMyLevel() {
    levels::setActive(PlayerCamera, false);
    levels::setActive(Bus, false);
    levels::setActive(BusControls, false);
    levels::setActive(EndingAnimation, true);
    levels::hideRenderer(Finishpoint);
    co_await engine::waitSeconds(10.0f);
    levels::completeLevel();
    levels::setActive(MiniMap, false);
}

void Parking::describe(engine::Describe<Parking>& d) {
    d.field("Bus", &Parking::Bus)
        .field("BusControls", &Parking::BusControls)
        .field("PlayerCamera", &Parking::PlayerCamera)
        .field("Finishpoint", &Parking::Finishpoint)
        .field("EndingAnimation", &Parking::EndingAnimation)
        .field("MiniMap", &Parking::MiniMap)
        .routine("CompleteMyLevel", &Parking::CompleteMyLevel);
}

}  // namespace Level_8
