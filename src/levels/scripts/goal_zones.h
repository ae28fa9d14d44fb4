#pragma once
// The goal zones of the driving levels: a trigger that takes the player's vehicle out of play, runs
// the level's closing animation and reports the level complete. Every level shares one behaviour and
// states only its table: what it switches on its first frame and in the closing sequence, and the wait.
#include "levels/scripts/switches.h"
#include "platform/engine.h"

namespace levels {

/// Reports the level complete to the live GameManager, if there is one.
void completeLevel();

/// A goal zone's level facts; each list is applied in order.
template <class Zone>
struct ZoneTable {
    /// The registered name of the closing sequence.
    const char* routine;
    /// The closing-animation objects the level starts without.
    Switches<Zone> firstFrame;
    /// Step 1: the player camera, vehicle and controls out of play, the animation on, the marker hidden.
    Switches<Zone> closing;
    /// Step 2, in scaled seconds.
    float wait;
    /// Step 4, after the level is reported complete.
    Switches<Zone> afterwards;
};

/// The shared goal zone: a collider tagged "Player" entering the trigger starts the closing sequence.
template <class Zone>
class GoalZone : public engine::Behaviour {
  public:
    void onFirstFrame() override { levels::apply(self(), Zone::table.firstFrame); }

    void onTriggerEnter(engine::Collider& other) override {
        if (!other.object().compareTag("Player")) return;
        onPlayerEnters();
        startRoutine(closingSequence(), Zone::table.routine);
    }

    static void describe(engine::Describe<GoalZone>& d) {
        d.routine(Zone::table.routine, &GoalZone::closingSequence);
    }

  protected:
    /// Runs at the entry, before the closing sequence starts.
    virtual void onPlayerEnters() {}
    /// Step 1 of the closing sequence.
    virtual void takeOutOfPlay() { levels::apply(self(), Zone::table.closing); }

  private:
    Zone& self() { return static_cast<Zone&>(*this); }

    engine::Routine closingSequence() {
        takeOutOfPlay();
        co_await engine::waitSeconds(Zone::table.wait);
        completeLevel();
        levels::apply(self(), Zone::table.afterwards);
    }
};

/// The harbour zone of the two ship levels, which switch the same objects and wait alike.
template <class Zone>
class ShipZone : public GoalZone<Zone> {
  public:
    engine::Ref<engine::SceneObject> Ship;
    engine::Ref<engine::SceneObject> ShipControl;
    engine::Ref<engine::SceneObject> Animation;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> MiniMap;

    static inline const ZoneTable<Zone> table = {
        .routine = "CompleteMyLevel",
        .firstFrame = {off(&ShipZone::Animation)},
        .closing = {off(&ShipZone::PlayerCamera), off(&ShipZone::Ship), off(&ShipZone::ShipControl),
                    on(&ShipZone::Animation)},
        .wait = 15.0f,
        .afterwards = {off(&ShipZone::MiniMap)},
    };

    static void describe(engine::Describe<ShipZone>& d) {
        d.field("Ship", &ShipZone::Ship)
            .field("ShipControl", &ShipZone::ShipControl)
            .field("Animation", &ShipZone::Animation)
            .field("PlayerCamera", &ShipZone::PlayerCamera)
            .field("MiniMap", &ShipZone::MiniMap)
            .template inherit<GoalZone<Zone>>();
    }
};

}  // namespace levels

namespace Level_1 {

class Parking : public levels::GoalZone<Parking> {
  public:
    engine::Ref<engine::SceneObject> Vehicle;
    engine::Ref<engine::SceneObject> finalPlace;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> Cartut;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    static const levels::ZoneTable<Parking> table;
    static void describe(engine::Describe<Parking>& d);

  private:
    void onPlayerEnters() override;
    void takeOutOfPlay() override;
};

}  // namespace Level_1

namespace Level_2 {

class Parking : public levels::GoalZone<Parking> {
  public:
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> CarControl;
    engine::Ref<engine::SceneObject> EndAnimatedCamera;
    engine::Ref<engine::SceneObject> AnimatedCar;
    engine::Ref<engine::SceneObject> Police;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    static const levels::ZoneTable<Parking> table;
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_2

namespace Level_3 {

class PArking : public levels::GoalZone<PArking> {
  public:
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> MiniMap;

    static const levels::ZoneTable<PArking> table;
    static void describe(engine::Describe<PArking>& d);
};

}  // namespace Level_3

namespace Level_4 {

class Parking : public levels::GoalZone<Parking> {
  public:
    engine::Ref<engine::SceneObject> PlayerCAmera;
    engine::Ref<engine::SceneObject> Car;
    engine::Ref<engine::SceneObject> CArControl;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> MiniMap;
    engine::Ref<engine::SceneObject> FinishPoint;

    static const levels::ZoneTable<Parking> table;
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_4

namespace Level_5 {

class Parking : public levels::ShipZone<Parking> {
  public:
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_5

namespace Level_6 {

class Parking : public levels::ShipZone<Parking> {
  public:
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_6

namespace Level_7 {

class Parking : public levels::GoalZone<Parking> {
  public:
    engine::Ref<engine::SceneObject> Heli;
    engine::Ref<engine::SceneObject> HeliControls;
    engine::Ref<engine::SceneObject> EndAnimation;
    engine::Ref<engine::SceneObject> FinishPoint;
    engine::Ref<engine::SceneObject> Playercamera;
    engine::Ref<engine::SceneObject> MiniMap;

    static const levels::ZoneTable<Parking> table;
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_7

namespace Level_8 {

class Parking : public levels::GoalZone<Parking> {
  public:
    engine::Ref<engine::SceneObject> Bus;
    engine::Ref<engine::SceneObject> BusControls;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> Finishpoint;
    engine::Ref<engine::SceneObject> EndingAnimation;
    engine::Ref<engine::SceneObject> MiniMap;

    static const levels::ZoneTable<Parking> table;
    static void describe(engine::Describe<Parking>& d);
};

}  // namespace Level_8
