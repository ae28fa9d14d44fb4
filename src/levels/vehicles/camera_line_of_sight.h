#pragma once
// The helicopter's camera under its rig: it keeps its line of sight to the helicopter.
#include <cstdint>

#include "platform/engine.h"

/// A camera held at an offset under a rig (the helicopter's): it keeps that offset, pulled in toward
/// its target while an obstacle on the layers of `lineOfSightMask` stands between them; when that
/// would bring it nearer than `minDistance`, it rises over the target instead (looking down at it), as
/// the follow camera does.
class CameraLineOfSight : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> target;
    /// The point looked at: this high above the target's origin.
    float height = 1.0f;
    std::uint32_t lineOfSightMask = 1;
    float margin = 0.3f;
    float minDistance = 0;

    void onFirstFrame() override;
    void onAfterFrame() override;
    static void describe(engine::Describe<CameraLineOfSight>& d);

  private:
    /// How far the camera may stand from `from` along `way` raised by `degrees` towards the sky.
    float clearAlong(const engine::Vec3& from, const engine::Vec3& way, float degrees, engine::Vec3& raised);
    /// Where it stands under its parent when nothing is in the way (its scene pose).
    engine::Vec3 offset{0, 0, 0};
    engine::Quat facing{1, 0, 0, 0};
    /// Degrees it has risen by to keep the target in view.
    float rise = 0;
};
