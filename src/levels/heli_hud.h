#pragma once
// What the helicopter set shows around the flight: the HUD with its engine read-out and info panel,
// the camera rig that follows the helicopter, and an object (the course's arrow) that turns toward a
// target.
#include "platform/engine.h"

class UIGameController : public engine::Behaviour {
  public:
    engine::Ref<engine::TextLabel> EngineForceView;
    engine::Ref<engine::SceneObject> RestartButton;
    engine::Ref<engine::SceneObject> InfoButton;
    engine::Ref<engine::SceneObject> InfoPanel;
    /// The HUD most recently created.
    static engine::Ref<UIGameController> runtime;

    void onCreate() override;
    void onFirstFrame() override;
    void ShowInfoPanel(bool isShow);
    void ShowInfo();
    void HideInfo();
    void RestartGame();
    static void describe(engine::Describe<UIGameController>& d);
};

/// Every physics step the rig moves toward its target and turns toward the target's level heading;
/// the camera itself is a child of the rig, placed by the scene.
class FollowTargetCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;

    void onPhysicsStep() override;
    static void describe(engine::Describe<FollowTargetCamera>& d);
};

class LookAtTargetController : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Target;
    bool smooth = true;
    float damping = 6;

    void onAfterFrame() override;
    static void describe(engine::Describe<LookAtTargetController>& d);
};
