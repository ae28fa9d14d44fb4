#pragma once
// The on-foot camera: over the figure's right shoulder, turned with it and tilted by its look pitch;
// pulled in before walls as the follow camera is, and closer while the weapon aims.
#include <cstdint>

#include "platform/engine_fwd.h"

class Weapon;

class ShoulderCamera : public engine::Behaviour {
  public:
    /// The figure (its PlayerCharacter gives the look pitch).
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Weapon> weapon;
    /// Metres behind the shoulder, and while aiming.
    float distance = 3.2f;
    float aimDistance = 1.4f;
    /// The pivot: this high above the figure's feet and this far to its right.
    float height = 1.65f;
    float shoulder = 0.55f;
    /// The pivot's offset to the right while aiming: far enough that the head, this close, stays out
    /// of the narrowed view.
    float aimShoulder = 1.0f;
    /// Layers that pull the camera in (buildings and walls), and the room kept in front of them.
    std::uint32_t lineOfSightMask = 1;
    float margin = 0.2f;
    /// How fast the distance follows the aim (per second).
    float zoomSpeed = 8;

    void onAfterFrame() override;
    /// How far from `origin` the camera may go along `direction`, up to `length`.
    float clearDistance(const engine::Vec3& origin, const engine::Vec3& direction, float length) const;
    static void describe(engine::Describe<ShoulderCamera>& d);

  private:
    /// The distance that keeps the figure in the view's width.
    float framingDistance() const;
    float current = 3.2f;
};
