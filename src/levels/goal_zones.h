/*
 * Declares one goal zone per level, from Level_1 to Level_8, plus the helpers they share. Each
 * class sits in its level's namespace, so that the name Parking can repeat. The references are
 * exposed through describe; the trigger starts a private routine that uses them, and empty ones
 * are skipped.
 */
#pragma once
// The goal zones of the driving levels: a trigger that takes the player's vehicle out of play, runs
// the level's closing animation and reports the level complete.
#include "platform/engine.h"

namespace levels {

/// Switches a scene object on or off; an empty reference is skipped.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active);
/// Hides a marker by disabling every renderer it carries; the object stays active.
void hideRenderer(const engine::Ref<engine::SceneObject>& object);
/// Reports the level complete to the live GameManager, if there is one.
void completeLevel();

}  // namespace levels

namespace Level_1 {

// Guides the vehicle onto finalPlace instead of running a closing scene. Vehicle is what moves;
// Car is what goes off after the report.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Vehicle;
    engine::Ref<engine::SceneObject> finalPlace;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> Cartut;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_1

namespace Level_2 {

// AnimatedCar, EndAnimatedCamera and Police form the closing scene: off from the first frame, on
// once the player arrives, for 9 s before the report.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControl;
    engine::Ref<engine::SceneObject> EndAnimatedCamera;
    engine::Ref<engine::SceneObject> AnimatedCar;
    engine::Ref<engine::SceneObject> Police;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_2

namespace Level_3 {

// Has neither a finish marker nor a first-frame step, so EndAnimation must be inactive in the
// scene to stay unseen until the goal.
class PArking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> MiniMap;

    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<PArking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_3

namespace Level_4 {

// Like Level_3 it leaves EndAnimation's initial state to the scene, but it also hides FinishPoint.
// The report comes after 12 s.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> PlayerCAmera;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> CArControl;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_4

namespace Level_5 {

// The closing scene is the single object Animation, which replaces Ship, ShipControl and
// PlayerCamera for 15 s; there is no marker to hide.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Ship;
    engine::Ref<engine::SceneObject> ShipControl;
    engine::Ref<engine::SceneObject> Animation;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> MiniMap;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_5

namespace Level_6 {

// Same fields and behaviour as Level_5::Parking; the two are unrelated types, so a change meant
// for both has to be made twice.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Ship;
    engine::Ref<engine::SceneObject> ShipControl;
    engine::Ref<engine::SceneObject> Animation;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> MiniMap;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_6

namespace Level_7 {

// EndAnimation is off until the helicopter arrives, then stands in for it for 14 s before the
// report.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Heli;
    engine::Ref<engine::SceneObject> HeliControls;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> FinishPoint;
    engine::Ref<engine::SceneObject> Playercamera;
    engine::Ref<engine::SceneObject> MiniMap;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyANimation();
};

}  // namespace Level_7

namespace Level_8 {

// The bus, its controls and the camera give way to EndingAnimation for 10 s; the minimap outlasts
// them, going off after the report.
class Parking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Bus;
    engine::Ref<engine::SceneObject> BusControls;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> Finishpoint;
    engine::Ref<engine::SceneObject> EndingAnimation;
    engine::Ref<engine::SceneObject> MiniMap;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void describe(engine::Describe<Parking>& d);

private:
    engine::Routine CompleteMyLevel();
};

}  // namespace Level_8
