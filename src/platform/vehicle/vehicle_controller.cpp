/*
 * Drives a rigid body as a four-wheeled vehicle on Bullet's raycast vehicle and announces player
 * vehicles to subscribers. Each physics step enters through onPhysicsStep into drive, which finds
 * the chassis, rebuilds the Rig if the body or wheel layout has changed, turns the front wheels,
 * converts the inputs into forces through pedals, and lets Bullet apply them. The wheel objects
 * are posed last, from the result. Apart from this, onEnable passes controllers that are not
 * AI-driven to VehicleModule, which calls its stored handlers.
 */
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/describe.h"
#include "platform/engine/physics/bullet_convert.h"
#include "platform/engine/physics/physics_module.h"
#include "platform/vehicle.h"

namespace vehicle {

namespace {

// Below this forward speed (m/s) a pulled-back pedal reverses instead of braking.
constexpr float kStoppedSpeed = 0.5f;
// Wheel indices run front left, front right, rear left, rear right. Tests such as i < 2 and i >=
// 2, and the wheelObjects list, depend on that order.
constexpr int kWheels = 4;

// Wheel rays see every solid collider but the vehicle's own body; triggers let them through.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    // A null result leaves the wheel in the air; any other pointer tells Bullet that the ray met
    // ground, with the hit details in `result`.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Without this the ray could hit the car's own shape and take it for ground.
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                // Returning the closest fraction so far leaves the search as it was, so the ray
                // carries on through a trigger to the road behind it.
                if (!r.m_collisionObject->hasContactResponse()) return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
            }
        } cb(from, to, &chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

  private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

// Folds a float's bits into a running hash. Both the order of the values and their exact bits
// count, so even 0 and -0 give different results.
std::uint64_t mix(std::uint64_t h, float f) {
    return (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
}

}  // namespace

// The Bullet raycast vehicle over the chassis body. Stepped by the controller itself, before the
// world step, so it never outlives a body that went away in between.
struct VehicleController::Rig {
    // Not owned. It is kept so that drive can tell when the RigidBody has a new Bullet body.
    btRigidBody* chassis;
    std::uint64_t layout;
    // Must be declared before `vehicle`, which is built with its address. For the same reason a
    // Rig must not be copied or moved, and it lives behind a unique_ptr.
    WheelRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle;

    Rig(btDiscreteDynamicsWorld& world, btRigidBody& body, std::uint64_t layoutHash)
        : chassis(&body), layout(layoutHash), raycaster(world, body), vehicle(tuning, &body, &raycaster) {}
};

// Constructor and destructor are defined here because unique_ptr needs the complete Rig, which the
// header only declares.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::describe(engine::Describe<VehicleController>& d) {
    d.field("gasInput", &VehicleController::gasInput)
        .field("brakeInput", &VehicleController::brakeInput)
        .field("steerInput", &VehicleController::steerInput)
        .field("handbrakeInput", &VehicleController::handbrakeInput)
        .field("boostInput", &VehicleController::boostInput)
        .field("canControl", &VehicleController::canControl)
        .field("aiDriven", &VehicleController::aiDriven)
        .field("engineForce", &VehicleController::engineForce)
        .field("reverseFactor", &VehicleController::reverseFactor)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("handbrakeForce", &VehicleController::handbrakeForce)
        .field("rollingResistance", &VehicleController::rollingResistance)
        .field("airDrag", &VehicleController::airDrag)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("wheelBase", &VehicleController::wheelBase)
        .field("trackWidth", &VehicleController::trackWidth)
        .field("wheelHeight", &VehicleController::wheelHeight)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("allWheelDrive", &VehicleController::allWheelDrive)
        .field("wheelObjects", &VehicleController::wheelObjects)
        .field("steerAngle", &VehicleController::steerAngle_)
        .handler("forwardSpeed", &VehicleController::forwardSpeed);
}

engine::RigidBody* VehicleController::body() const {
    engine::RigidBody* rb = getComponent<engine::RigidBody>();
    return rb && rb->isLive() ? rb : nullptr;
}

float VehicleController::forwardSpeed() const {
    engine::RigidBody* rb = body();
    if (!rb) return 0;
    // Only the part of the velocity along the body's own +z counts, so a car sliding purely
    // sideways reads 0.
    return glm::dot(rb->velocity(), rb->rotation() * engine::Vec3(0, 0, 1));
}

int VehicleController::wheelsInContact() const {
    if (!rig_) return 0;
    int n = 0;
    for (int i = 0; i < rig_->vehicle.getNumWheels(); ++i)
        n += rig_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void VehicleController::onEnable() {
    // aiDriven is read at this moment only, so it has to be set before the controller is enabled.
    // Each later enable announces the vehicle again.
    if (aiDriven) return;
    if (auto* m = world().module<VehicleModule>()) m->playerVehicleSpawned(*this);
}

void VehicleController::onDisable() {
    // The rig holds raw pointers into the physics world, so it is not kept while no steps check
    // them. The next step after enabling builds a new one.
    dropRig();
}

void VehicleController::dropRig() {
    rig_.reset();
}

void VehicleController::onPhysicsStep() {
    drive(time().delta());
}

VehicleController::Pedals VehicleController::pedals(float speed, float fullForce) const {
    Pedals p;
    // Without control neither engine nor brake is asked for, and the car coasts.
    if (!canControl) return p;
    const float gas = std::clamp(gasInput, -1.0f, 1.0f);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    const float boost = std::max(boostInput, 0.0f);
    if (gas > 0) {
        // Boost above 1 raises the speed limit as well as the force: 1.5 with maxSpeed 28 allows
        // 42 m/s. Boost below 1 only weakens the push, and the limit stays at 28.
        if (speed < maxSpeed * std::max(boost, 1.0f)) p.engine = gas * fullForce * boost;
        p.brake = brake;
        return p;
    }
    if (gas < 0) {
        // One pedal pulled back brakes a car still rolling forward, then reverses it.
        if (speed > kStoppedSpeed) {
            // The stronger of the two wins: gas -0.6 with brake 0.2 brakes at 0.6.
            p.brake = std::max(brake, -gas);
            return p;
        }
        // The force comes out negative: gas -1 with 7000 N, factor 0.5 and boost 1 gives -3500 N.
        // At the reverse limit the push stops.
        if (-speed < maxReverseSpeed) p.engine = gas * fullForce * reverseFactor * boost;
        return p;
    }
    p.brake = brake;
    return p;
}

void VehicleController::turnWheels(float dt) {
    const float fast = maxSpeed > 0 ? std::clamp(std::abs(forwardSpeed()) / maxSpeed, 0.0f, 1.0f) : 0.0f;
    // With angles 32 and 7 and maxSpeed 28, a car at 14 m/s gets 32 - 25 * 0.5 = 19.5 degrees. The
    // min keeps a larger highSpeedSteerAngle from widening the angle with speed.
    const float limit = maxSteerAngle + (std::min(highSpeedSteerAngle, maxSteerAngle) - maxSteerAngle) * fast;
    const float wanted = canControl ? std::clamp(steerInput, -1.0f, 1.0f) * limit : 0.0f;
    const float step = steerSpeed * dt;
    // Moves by at most one step towards the wanted angle, without overshooting: 180 degrees per
    // second over 0.02 s is 3.6 degrees.
    steerAngle_ += std::clamp(wanted - steerAngle_, -step, step);
}

void VehicleController::drive(float dt) {
    engine::RigidBody* rb = body();
    engine::PhysicsModule* physics = engine::physicsOf(world());
    // Kinematic bodies are left out because forces do not move them.
    btRigidBody* chassis = rb && physics && !rb->isKinematic() ? physics->bulletBody(*rb) : nullptr;
    // The negated test also catches a dt that is not a number. Dropping the rig here keeps it from
    // holding on to a chassis that is gone.
    if (!chassis || !(dt > 0)) {
        dropRig();
        return;
    }
    // Code (or a scenario) moved the car since the last step: cast the wheels from where it is now.
    if (glm::length(engine::toGlm(chassis->getWorldTransform().getOrigin()) - transform().position()) > 1e-3f)
        physics->sync();

    // The hash covers the values built into the wheels below, so editing one takes effect at the
    // next step. Mass belongs to it because the suspension force limit depends on it. Settings
    // read on each step, such as engineForce, need no rebuild.
    std::uint64_t layout = 1469598103934665603ull;
    for (float f :
         {wheelBase, trackWidth, wheelHeight, wheelRadius, suspensionRestLength, suspensionStiffness,
          suspensionCompression, suspensionDamping, frictionSlip, rollInfluence, rb->mass()})
        layout = mix(layout, f);
    if (!rig_ || rig_->chassis != chassis || rig_->layout != layout) {
        rig_ = std::make_unique<Rig>(*physics->bulletWorld(), *chassis, layout);
        btRaycastVehicle& v = rig_->vehicle;
        // Axis indices for right, up and forward: x, y and z.
        v.setCoordinateSystem(0, 1, 2);
        btRaycastVehicle::btVehicleTuning& tuning = rig_->tuning;
        // The tuning has to be filled in before addWheel, which copies it into the wheel. The
        // force limit below lets one wheel carry four times the car's weight, 58860 N at 1500 kg.
        tuning.m_suspensionStiffness = suspensionStiffness;
        tuning.m_suspensionCompression = suspensionCompression;
        tuning.m_suspensionDamping = suspensionDamping;
        tuning.m_frictionSlip = frictionSlip;
        // Bullet wants centimetres here: 0.35 m becomes 35.
        tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100;
        // Bullet's default force limit would let a heavy bus sink onto its axles.
        tuning.m_maxSuspensionForce = std::max(rb->mass(), 1.0f) * 9.81f * 4;
        // Mounts lie half the spacing either side of the centre: a wheelBase of 2.6 puts the axles
        // at z = 1.3 and -1.3.
        const float x = trackWidth / 2, z = wheelBase / 2;
        const btVector3 mounts[kWheels] = {
            {-x, wheelHeight, z}, {x, wheelHeight, z}, {-x, wheelHeight, -z}, {x, wheelHeight, -z}};
        for (int i = 0; i < kWheels; ++i) {
            btWheelInfo& w = v.addWheel(mounts[i], btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        suspensionRestLength, wheelRadius, tuning, i < 2);
            w.m_rollInfluence = rollInfluence;
        }
        // Starts the springs at rest length, without a speed left from before.
        v.resetSuspension();
    }
    btRaycastVehicle& v = rig_->vehicle;

    turnWheels(dt);
    // steerAngle_ is in degrees, while Bullet takes radians. Only wheels 0 and 1, the front pair,
    // are steered.
    const float steer = steerAngle_ * engine::math::kDeg2Rad;
    v.setSteeringValue(steer, 0);
    v.setSteeringValue(steer, 1);

    const float speed = forwardSpeed();
    const Pedals p = pedals(speed, engineForce);
    const float handbrake = canControl ? std::clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;
    const float mass = rb->mass();
    // Bullet takes a brake as the largest impulse a wheel may use to stop rolling in this step.
    float brakeN = p.brake * brakeForce;
    // Rolling resistance acts as a light brake only while the engine is not pushing: 0.15 at 1000
    // kg adds 150 N over all wheels.
    if (p.engine == 0) brakeN += rollingResistance * mass;
    // The engine force is shared, not multiplied: 7000 N gives 3500 N to each of two wheels or
    // 1750 N to each of four.
    const int driven = allWheelDrive ? kWheels : 2;
    for (int i = 0; i < kWheels; ++i) {
        const bool rear = i >= 2;
        const bool drives = allWheelDrive || rear;
        float wheelBrake = brakeN / kWheels;
        float wheelEngine = drives ? p.engine / driven : 0.0f;
        btWheelInfo& w = v.getWheelInfo(i);
        // Written afresh on every step, so full grip returns as soon as the handbrake is let go.
        w.m_frictionSlip = frictionSlip;
        if (rear && handbrake > 0) {
            // Each rear wheel takes half the handbrake force, 4500 N of 9000 at full pull, and
            // gets no engine force. Grip falls from 1.6 to 0.96. With all-wheel drive the front
            // wheels still pull.
            wheelBrake += handbrake * handbrakeForce / 2;
            wheelEngine = 0;
            // A locked rear axle lets the tail slide.
            w.m_frictionSlip = frictionSlip * (1 - 0.4f * handbrake);
        }
        v.applyEngineForce(wheelEngine, i);
        // Force times step time gives the impulse: 3000 N over 0.02 s is 60 newton seconds.
        v.setBrake(wheelBrake * dt, i);
    }

    const btVector3 vel = chassis->getLinearVelocity();
    const float s = vel.length();
    // Drag grows with the square of the speed, because the velocity is multiplied by its own
    // length: 0.8 at 20 m/s gives 320 N against the motion.
    if (s > 1e-3f) chassis->applyCentralForce(-vel * (airDrag * s));

    // Has to come after steering, engine and brakes are set, since it casts the wheel rays and
    // applies the suspension and tyre impulses to the chassis.
    v.updateVehicle(dt);

    // Entries past the fourth are ignored and empty ones skipped, so a short or partly filled list
    // works.
    for (std::size_t i = 0; i < wheelObjects.size() && i < static_cast<std::size_t>(kWheels); ++i) {
        engine::SceneObject* o = wheelObjects[i].get();
        if (!o) continue;
        const btTransform& wt = v.getWheelInfo(static_cast<int>(i)).m_worldTransform;
        o->transform().setPosition(engine::toGlm(wt.getOrigin()));
        o->transform().setRotation(engine::toGlm(wt.getRotation()));
    }
}

std::vector<VehicleController*> liveVehicles(engine::World& world) {
    return world.findObjectsOfType<VehicleController>();
}

int VehicleModule::subscribe(std::function<void(VehicleController&)> handler) {
    // Ids start at 1 and are not reused, so the -1 handed out when there is no module never
    // matches a subscription.
    const int id = nextId_++;
    handlers_[id] = std::move(handler);
    return id;
}

void VehicleModule::unsubscribe(int id) {
    handlers_.erase(id);
}

void VehicleModule::playerVehicleSpawned(VehicleController& controller) {
    // A handler may subscribe or unsubscribe others while the notification runs.
    const auto handlers = handlers_;
    // Handlers run in order of subscription. The lookup in the live map skips one that an earlier
    // handler has just removed, while one added during the loop waits for the next vehicle.
    for (const auto& [id, handler] : handlers)
        if (handlers_.count(id)) handler(controller);
}

int onPlayerVehicleSpawned(engine::World& world, std::function<void(VehicleController&)> handler) {
    auto* m = world.module<VehicleModule>();
    // No module is created here: without one the handler is dropped and the caller gets -1, which
    // can still be passed to removePlayerVehicleSpawned.
    return m ? m->subscribe(std::move(handler)) : -1;
}

void removePlayerVehicleSpawned(engine::World& world, int id) {
    if (auto* m = world.module<VehicleModule>()) m->unsubscribe(id);
}

void registerVehicleTypes(engine::Registry& registry) {
    registry.add<VehicleController>("VehicleController");
    registry.add<BoatController>("BoatController");
    registry.add<AxisDriver>("AxisDriver");
}

}  // namespace vehicle
