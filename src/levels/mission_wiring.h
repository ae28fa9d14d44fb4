#pragma once
// Scene pieces that connect a level's events to its mission director or play controller: a zone that
// reports the objective, the getaway car of the car-special mission, the bomb's plant button, the
// count of prisoners on board, the wreck that ends a crashed level, and the guide arrow that points
// the way to the next thing to do.
#include <vector>

#include "levels/heli_hud.h"
#include "levels/mission_ai.h"
#include "platform/engine.h"

/// Reports the objective once when the player enters its trigger volume.
class ObjectiveTrigger : public engine::Behaviour {
  public:
    engine::Ref<MissionAI> mission;
    bool reported = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<ObjectiveTrigger>& d);
};

/// Calls its scene-wired bindings each time the player enters its trigger volume (once, with `once`).
class PlayerTrigger : public engine::Behaviour {
  public:
    std::vector<engine::ButtonBinding> onEnter;
    bool once = true;
    bool entered = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PlayerTrigger>& d);
};

/// A car that flees along its route once it receives "Action"; the player catches it by touching it
/// or by staying close for a while, which reports the objective once.
class GetawayCar : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> route;
    float speed = 12;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<MissionAI> mission;
    /// Centres nearer than this count as contact; within `closeDistance` for `closeTime` as caught.
    float contactDistance = 4.5f;
    float closeDistance = 12;
    float closeTime = 3;
    bool fleeing = false;
    bool caught = false;
    int nextPoint = 0;
    float closeFor = 0;

    void Action();
    void onFrame() override;

    static void describe(engine::Describe<GetawayCar>& d);

  private:
    void drive(float dt);
    void watchPlayer(float dt);
};

/// Shows the plant button while the player is within `range` of the placing spot and still carries
/// the bomb.
class PlantBombButton : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> carried;
    engine::Ref<engine::SceneObject> button;
    float range = 12;

    void onFrame() override;

    static void describe(engine::Describe<PlantBombButton>& d);
};

/// Reports the objective once every object of `seated` is active (everyone picked up is on board).
class PassengerCount : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> seated;
    engine::Ref<MissionAI> mission;
    bool reported = false;

    void onFrame() override;

    static void describe(engine::Describe<PassengerCount>& d);
};

/// The wreck of a crashed vehicle: it appears where `at` stands, and `delay` seconds later the level
/// ends in game over.
class Wreck : public engine::Behaviour {
  public:
    float delay = 2;
    engine::Ref<engine::SceneObject> at;

    void onFirstFrame() override;

    static void describe(engine::Describe<Wreck>& d);

  private:
    engine::Routine endLevel();
};

/// Points `arrow` at the first leg still to go: leg i is `targets[i]`, still to go while `until[i]` is
/// active (the target itself where `until` has no entry i). With every leg done the arrow is put away.
class GuideArrow : public engine::Behaviour {
  public:
    engine::Ref<LookAtTargetController> arrow;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    std::vector<engine::Ref<engine::SceneObject>> until;
    /// The leg pointed at; the number of targets once every leg is done.
    int leg = 0;

    void onFrame() override;

    static void describe(engine::Describe<GuideArrow>& d);

  private:
    bool toGo(std::size_t i) const;
};
