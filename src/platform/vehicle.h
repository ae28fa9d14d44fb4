#pragma once
// Vehicles: a car (or bus) on a Bullet raycast vehicle, and a boat that floats on the "Water" plane,
// both driven by the same five inputs. Game code writes the inputs; the controller does the rest in
// its physics step.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vehicle {

/// Drives the RigidBody on its own object. Inputs: gas -1..1 (negative reverses once the car has
/// stopped; while it still rolls forward it brakes), brake 0..1, steer -1..1 (positive turns right),
/// handbrake 0..1 (rear wheels), boost (multiplies the engine force; 1 is normal). The inputs stay
/// until written again. Settings are per scene; a bus is the same controller heavier and slower.
class VehicleController : public engine::Behaviour {
  public:
    VehicleController();
    ~VehicleController() override;
    static void describe(engine::Describe<VehicleController>& d);

    float gasInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    float boostInput = 1;
    /// Inputs reach a controller only while it can be controlled; AI-driven ones take no player input.
    bool canControl = true;
    bool aiDriven = false;

    /// Engine force at full gas, newtons (with the RigidBody's mass in kilograms).
    float engineForce = 7000;
    /// Share of the engine force when reversing, and the speeds (m/s) above which the engine stops pushing.
    float reverseFactor = 0.5f;
    float maxSpeed = 28;
    float maxReverseSpeed = 8;
    /// Brake force at full brake, newtons over all wheels; the handbrake's over the rear wheels.
    float brakeForce = 12000;
    float handbrakeForce = 9000;
    /// Rolling resistance and air drag: newtons per kilogram, and newtons per (m/s)².
    float rollingResistance = 0.15f;
    float airDrag = 0.8f;
    /// Wheel angle at full steer (degrees) standing still, narrowing to `highSpeedSteerAngle` at
    /// `maxSpeed` so a fast car does not roll over; how fast the wheels turn (degrees per second).
    float maxSteerAngle = 32;
    float highSpeedSteerAngle = 7;
    float steerSpeed = 180;
    /// Wheel layout in the chassis frame (+z forward): axle distance, wheel spacing, height of the
    /// suspension mounts, wheel radius.
    float wheelBase = 2.6f;
    float trackWidth = 1.6f;
    float wheelHeight = 0;
    float wheelRadius = 0.35f;
    /// Suspension (stiffness and damping per kilogram of chassis), tyre grip and roll.
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 30;
    float suspensionCompression = 4.4f;
    float suspensionDamping = 2.3f;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.05f;
    /// Drives all four wheels instead of the rear ones.
    bool allWheelDrive = false;
    /// Objects posed like the wheels, front left, front right, rear left, rear right (any may be empty).
    std::vector<engine::Ref<engine::SceneObject>> wheelObjects;

    /// Speed along the vehicle's forward axis, m/s (negative when reversing).
    float forwardSpeed() const;
    /// The wheel angle now, degrees.
    float steerAngle() const { return steerAngle_; }
    /// The RigidBody it drives (null while it has none).
    engine::RigidBody* body() const;
    /// How many wheels touched the ground at the last step (0 before the first).
    int wheelsInContact() const;

    void onPhysicsStep() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    /// One physics step of driving; the boat replaces it.
    virtual void drive(float dt);
    /// What gas, brake and boost ask for at `speed` (forward m/s): a push of up to `fullForce`
    /// newtons (negative backwards) and a brake 0..1.
    struct Pedals {
        float engine = 0;
        float brake = 0;
    };
    Pedals pedals(float speed, float fullForce) const;
    /// Moves the wheel angle towards what steer asks for.
    void turnWheels(float dt);

  private:
    struct Rig;
    void dropRig();
    std::unique_ptr<Rig> rig_;
    float steerAngle_ = 0;
};

/// A boat: floats on the water plane (the object tagged "Water"; its height is the surface), pushed
/// by its propeller along its forward axis and turned by its rudder, with the same inputs as a car.
class BoatController : public VehicleController {
  public:
    static void describe(engine::Describe<BoatController>& d);

    /// Propeller thrust at full gas, newtons; turning rate at full rudder once moving at 3 m/s, degrees per
    /// second.
    float thrust = 9000;
    float turnRate = 40;
    /// Half the hull's height: how deep it sits before it floats with its full buoyancy.
    float draft = 0.5f;
    /// Buoyancy at full immersion, as a multiple of the boat's weight.
    float buoyancy = 2.0f;
    /// Water drag: along the hull, across it (keeps the boat from sliding sideways) and up-down.
    float waterDrag = 0.35f;
    float lateralDrag = 4.0f;
    float heaveDrag = 3.0f;
    /// How fast the water damps turning and rolling (per second), and how hard the hull rights itself.
    float turnDrag = 2.0f;
    float uprightStrength = 8.0f;
    /// Used when the scene has no object tagged "Water".
    float waterLevel = 0;

    /// The water surface height under the boat.
    float surface() const;

  protected:
    void drive(float dt) override;

  private:
    mutable engine::Ref<engine::SceneObject> water_;
};

/// Drives the vehicle controller on its own object from named input axes, for scenes without the
/// game's car controls (test and demo scenes): gas = the gas axis, brake = its pull-back (0..1),
/// steer and handbrake from their axes when named.
class AxisDriver : public engine::Behaviour {
  public:
    static void describe(engine::Describe<AxisDriver>& d);
    std::string gasAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string handbrakeAxis;
    void onPhysicsStep() override;
};

/// Every live vehicle controller of the world, in scene order (AI-driven ones included).
std::vector<VehicleController*> liveVehicles(engine::World& world);

/// Calls `handler` whenever a vehicle controller that is not AI-driven becomes enabled; returns the
/// subscription's id (-1 when the world has no vehicle module).
int onPlayerVehicleSpawned(engine::World& world, std::function<void(VehicleController&)> handler);
void removePlayerVehicleSpawned(engine::World& world, int id);

/// Holds the player-vehicle-spawned subscriptions of a world.
class VehicleModule : public engine::EngineModule {
  public:
    explicit VehicleModule(engine::World&) {}
    int subscribe(std::function<void(VehicleController&)> handler);
    void unsubscribe(int id);
    void playerVehicleSpawned(VehicleController& controller);

  private:
    std::map<int, std::function<void(VehicleController&)>> handlers_;
    int nextId_ = 1;
};

/// Registers VehicleController, BoatController and AxisDriver.
void registerVehicleTypes(engine::Registry& registry);

}  // namespace vehicle
