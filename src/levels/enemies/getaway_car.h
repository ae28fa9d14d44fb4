#pragma once
// The getaway car of the car-special mission: it flees along its route until the player catches it.
#include <vector>

#include "levels/missions/mission_ai.h"
#include "platform/engine_fwd.h"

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
