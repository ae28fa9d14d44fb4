#pragma once
// The HUD's speed read-out for the vehicle the player drives: km/h over the ground on the road and on
// the water, airspeed and height above what lies below for the helicopter and the plane. Hidden on foot.
#include <optional>
#include <string>

#include "platform/engine_fwd.h"

class SpeedReadout : public engine::Behaviour {
  public:
    /// The read-out's card, shown only while the player drives; it holds `label`.
    engine::Ref<engine::SceneObject> card;
    engine::Ref<engine::TextLabel> label;
    /// The vehicle to read; empty: the active object tagged "Player", when it is a vehicle.
    engine::Ref<engine::SceneObject> vehicle;
    /// What the read-out last showed: the speed in km/h and, in the air, the height in metres (0 else).
    float kmh = 0;
    float height = 0;

    /// "42 km/h" on the road or water; "Airspeed 180 km/h  Height 35 m" in the air.
    static std::string textFor(float metresPerSecond, std::optional<float> heightMetres);

    void onAfterFrame() override;

    static void describe(engine::Describe<SpeedReadout>& d);

  private:
    engine::SceneObject* driven() const;
    /// The distance from the vehicle's origin down to the first surface that is not the vehicle.
    std::optional<float> clearance(engine::SceneObject& v) const;
    void show(const std::string& text);

    engine::Ref<engine::SceneObject> measured_;
    float restClearance_ = 0;
};
