#pragma once
// The camera rig that follows the helicopter.
#include "platform/engine_fwd.h"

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
