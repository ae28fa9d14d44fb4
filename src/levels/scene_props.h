#pragma once
// Ambient props of the level scenes: a gangster that turns to face a nearby player, pedestrians that
// look at a target, spinning wheels, a character that walks up to the player and stops, point markers.
#include "platform/engine.h"

class GangsterChase : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> player;  // a transform

    /// The player turns the gangster only when nearer than this.
    static constexpr float kNoticeRange = 30.0f;

    void onFrame() override;

    static void describe(engine::Describe<GangsterChase>& d);
};

class PeopleLookAt : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> startTarget;  // a transform

    void onFirstFrame() override;
    /// Turns forward towards the target's position, world up as up.
    void ChangeTarget(engine::SceneObject* target);

    static void describe(engine::Describe<PeopleLookAt>& d);
};

class WheelMover : public engine::Behaviour {
  public:
    float turnSpeed = 10;
    bool X = false;
    bool Y = false;
    bool Z = false;
    float direction = 1;

    void onFrame() override;

    static void describe(engine::Describe<WheelMover>& d);
};

class Ponit : public engine::Behaviour {
  public:
    bool Assigned = false;

    void onFirstFrame() override;

    static void describe(engine::Describe<Ponit>& d);
};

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
