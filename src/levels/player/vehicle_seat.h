#pragma once
// A vehicle's seat: whether the level lets the player in, and which control set and camera take over.
#include <vector>

#include "platform/engine_fwd.h"

class VehicleSeat : public engine::Behaviour {
  public:
    bool canEnter = true;
    /// Horizontal metres from the vehicle's origin within which the player may get in.
    float enterDistance = 3.5f;
    /// The vehicle's control set and camera, switched on while the player sits in it.
    engine::Ref<engine::SceneObject> controls;
    engine::Ref<engine::SceneObject> camera;
    /// The gun sight over the roof, in the vehicle's frame: shots from the seat leave here, and the
    /// seat's camera stands here while the player aims.
    engine::Vec3 sightPoint{0, 2, 0};
    /// Where the figure may stand on getting out, in the vehicle's frame, tried in order.
    std::vector<engine::Vec3> exitPoints{{-2.0f, 0, 0}, {2.0f, 0, 0}, {0, 0, -3.5f}, {0, 0, 3.5f}};
    static void describe(engine::Describe<VehicleSeat>& d);

  protected:
    // The world keeps the seats in play for the player's entry, which reads them every frame.
    void onEnable() override;
    void onDisable() override;
};
