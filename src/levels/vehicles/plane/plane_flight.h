#pragma once
// Level 9's plane: a small arcade flight model (throttle, pitch, roll with coordinated yaw); it stays
// over the sea, and what solid it flies into wrecks it.
#include <cstdint>
#include <string>

#include "platform/engine_fwd.h"

class PlaneFlight : public engine::Behaviour {
  public:
    /// Input axes: throttle up/down, pitch (positive climbs), roll (positive banks right). The
    /// keyboard gives W/S, the up/down arrows and the left/right arrows (or Q/E) for them.
    std::string throttleAxis = "DroneForwardBack";
    std::string pitchAxis = "DroneUpDown";
    std::string rollAxis = "DroneRotate";
    /// Airspeed limit, metres per second; the throttle's acceleration and the air's drag per second.
    float maxSpeed = 45.0f;
    float acceleration = 12.0f;
    float drag = 0.15f;
    /// Below this airspeed the wings carry nothing: on the ground the nose stays down, in the air the
    /// plane sinks, up to `stallSink` metres per second at a standstill.
    float takeOffSpeed = 18.0f;
    float stallSink = 6.0f;
    /// Turn rates in degrees per second at full input; the yaw rate is `turnRate` at a 90-degree bank.
    float pitchRate = 35.0f;
    float rollRate = 70.0f;
    float turnRate = 45.0f;
    float maxBank = 50.0f;
    float maxPitch = 30.0f;
    /// The height of the plane's origin when its wheels touch the runway (or it skims the sea).
    float groundHeight = 0.5f;
    /// Where it may fly: x and z between `areaMin` and `areaMax` in its parent's frame (the level's
    /// root), and no higher than `ceiling`. At an edge it is held there and turns back towards the
    /// middle of the area at `turnRate`.
    engine::Vec2 areaMin{-1e6f, -1e6f};
    engine::Vec2 areaMax{1e6f, 1e6f};
    float ceiling = 1e6f;
    /// Solid things (colliders on these layers) that any part of the plane flies into wreck it, but for
    /// the ground it rolls on: the plane is switched off where it hit, and `wreck` switched on.
    std::uint32_t solidMask = 1;
    engine::Ref<engine::SceneObject> wreck;

    void onPhysicsStep() override;
    float airspeed() const { return speed; }
    /// Whether the wheels are on the ground.
    bool onGround() const;
    static void describe(engine::Describe<PlaneFlight>& d);

  private:
    /// The first solid thing the plane's nose, wing tips, tail or middle meet on the way `motion`.
    bool hitsSolid(const engine::Vec3& motion, engine::RaycastHit& hit) const;
    void crash(const engine::Vec3& motion, const engine::RaycastHit& hit);
    /// Holds `p` inside the area, turning the heading back towards its middle from an edge.
    void keepInside(engine::Vec3& p, float dt);
    float speed = 0;
    float pitch = 0;
    float bank = 0;
    float heading = 0;
    bool headingRead = false;
};
