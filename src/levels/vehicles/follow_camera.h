#pragma once
// The play camera: trails the vehicle from behind and above with a smoothed yaw and a fixed pitch,
// keeps its line of sight, and can cycle through fixed viewpoints.
#include <cstdint>
#include <vector>

#include "platform/engine_fwd.h"

class FollowCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> target;
    float smooth = 0.3f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    std::vector<engine::Ref<engine::SceneObject>> cameraSwitchView;
    std::uint32_t lineOfSightMask = 0;
    /// Room kept in front of an obstacle that pulls the camera in, metres.
    float margin = 0;
    /// The nearest the camera comes behind the pivot; with a wall closer behind the vehicle the camera
    /// rises (up to kHighestPitch) until it sees the vehicle from at least this far, rather than sit on
    /// its roof. 0: it only pulls in.
    float minDistance = 0;
    static constexpr float kHighestPitch = 80;

    void onAfterFrame() override;
    /// Cycles follow, viewpoint 1, …, viewpoint n, follow.
    void CameraSwitch();
    /// The camera distance allowed along `direction` from `origin`: up to `distance`, or the first
    /// obstacle on the layers of `lineOfSightMask`.
    float AdjustLineOfSight(const engine::Vec3& origin, const engine::Vec3& direction);
    static void describe(engine::Describe<FollowCamera>& d);

  private:
    void viewFrom(engine::SceneObject& view, float dt);
    void follow(engine::SceneObject& followed, float dt);
    /// How far behind `pivot` the camera may stand looking down at `pitch`.
    float sightAt(const engine::Vec3& pivot, float yaw, float pitch);
    bool hides(const engine::Vec3& eye, const engine::Vec3& p, const engine::SceneObject& followed);
    /// Degrees above `Angle` the camera has risen to keep the vehicle in view.
    float rise = 0;
    float yVelocity = 0;
    int Switch = 0;
};
