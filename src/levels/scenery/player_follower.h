#pragma once
// A character that walks up to the player and stops.
#include "platform/engine_fwd.h"

class PlayerFollower : public engine::Behaviour {
  private:
    engine::Ref<engine::CharacterController> controller;
    engine::Vec3 moveDirection{0, 0, 0};

  public:
    float maxForwardSpeed = 6;
    float gravity = 20;
    engine::AnimationAsset Idle;
    engine::AnimationAsset Walk;
    engine::Ref<engine::SceneObject> targetPlayer;  // a transform
    int followRange = 20;

  private:
    bool isNear = false;

  public:
    /// Nearer than this the follower stops walking; within kStandRange it stands.
    static constexpr float kStopRange = 3.0f;
    static constexpr float kStandRange = 5.0f;

    void onFirstFrame() override;
    void onPhysicsStep() override;

    static void describe(engine::Describe<PlayerFollower>& d);

  private:
    void play(const engine::AnimationAsset& clip, engine::WrapMode mode);
};
