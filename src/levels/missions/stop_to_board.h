#pragma once
// A passenger waiting at a stop boards only a vehicle that has stopped: its PlayerFollower walks only
// while the vehicle stands, and stops where it is when the vehicle moves off again.
#include "platform/engine.h"

class PlayerFollower;

class StopToBoard : public engine::Behaviour {
  public:
    /// The vehicle to board.
    engine::Ref<engine::SceneObject> vehicle;
    /// The passenger's walk; by default the PlayerFollower on its own object.
    engine::Ref<PlayerFollower> follower;
    /// Metres a second below which the vehicle counts as standing.
    float standingSpeed = 2.0f;

    void onFirstFrame() override;
    /// Before the follower's own step, so a step never walks towards a moving vehicle.
    void onPhysicsStep() override;

    static void describe(engine::Describe<StopToBoard>& d);

  private:
    engine::Vec3 lastPosition_{0, 0, 0};
    bool measured_ = false;
};
