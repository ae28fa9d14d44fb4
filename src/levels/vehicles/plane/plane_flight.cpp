/*
 * Flies the plane by moving its transform directly. Each physics step updates speed, bank, pitch
 * and heading from the input axes, writes the rotation and works out the next position. keepInside
 * then corrects that position, and hitsSolid sweeps the way there, ending in either a crash or the
 * move. The attitude lives in the fields, so a rotation set from outside is overwritten on the
 * next step.
 */
#include "levels/vehicles/plane/plane_flight.h"

#include <algorithm>
#include <cmath>

#include "levels/missions/wreck.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace {

// Lands exactly on the target instead of swinging around it: from 1 toward 0 in steps of 0.7 it
// gives 0.3, then 0.
float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

void PlaneFlight::onPhysicsStep() {
    const float dt = time().physicsDelta();
    engine::Transform& t = transform();
    // The first step takes the heading from the plane's placement in the scene; without this it
    // would snap to the field's value.
    if (!headingRead) {
        heading = t.eulerAngles().y;
        headingRead = true;
    }
    const float throttle = std::clamp(input::axis(world(), throttleAxis), -1.0f, 1.0f);
    const float pitchInput = std::clamp(input::axis(world(), pitchAxis), -1.0f, 1.0f);
    const float rollInput = std::clamp(input::axis(world(), rollAxis), -1.0f, 1.0f);

    // Drag grows with speed. At full throttle the defaults would balance at 12 / 0.15 = 80, so the
    // limit of 45 is met first. The lower bound means that braking does not turn into reversing.
    speed = std::clamp(speed + (throttle * acceleration - drag * speed) * dt, 0.0f, maxSpeed);
    const bool flying = speed >= takeOffSpeed;
    // Without input the plane levels its wings and its nose by itself, as arcade planes do.
    bank = rollInput != 0 ? std::clamp(bank + rollInput * rollRate * dt, -maxBank, maxBank)
                          : approach(bank, 0, rollRate * 0.5f * dt);
    // Levelling out runs at half the input rate: with the defaults, a pitch of 30 degrees takes
    // about 1.7 s to return to 0.
    pitch = pitchInput != 0 ? std::clamp(pitch + pitchInput * pitchRate * dt, -maxPitch, maxPitch)
                            : approach(pitch, 0, pitchRate * 0.5f * dt);
    // While rolling below take-off speed the nose cannot rise and the wings stay level, whatever
    // the input above did.
    if (!flying && onGround()) {
        pitch = std::min(pitch, 0.0f);
        bank = 0;
    }
    // The bank alone steers: at the default limit of 50 degrees the sine is about 0.77, giving
    // some 34 degrees a second.
    heading += turnRate * std::sin(glm::radians(bank)) * dt;

    // Euler pitch is positive nose down, roll positive banks left.
    t.setEulerAngles(engine::Vec3(-pitch, heading, -bank));
    // The forward direction is read after the new rotation is set, so the plane moves along this
    // step's attitude.
    engine::Vec3 p = t.position() + t.forward() * speed * dt;
    // At 9 of 18 m/s the plane sinks 3 m/s. Speed is at least 0 and below takeOffSpeed here, so
    // the divisor is above zero.
    if (!flying) p.y -= stallSink * (1.0f - speed / takeOffSpeed) * dt;
    p.y = std::max(p.y, groundHeight);
    // Runs before the sweep so that the path tested is the one actually flown.
    keepInside(p, dt);
    engine::RaycastHit hit;
    if (hitsSolid(p - t.position(), hit)) return crash(p - t.position(), hit);
    t.setPosition(p);
}

void PlaneFlight::keepInside(engine::Vec3& p, float dt) {
    if (p.y > ceiling) {
        p.y = ceiling;
        // Takes effect in the rotation of the next step, so the plane stops pushing against the
        // ceiling.
        pitch = std::min(pitch, 0.0f);
    }
    const engine::Transform* parent = transform().parent();
    // The limits are in the parent's frame, so the point is converted, held and converted back.
    // The y of these Vec2 values holds z.
    engine::Vec3 local = parent ? parent->inverseTransformPoint(p) : p;
    const engine::Vec2 at(local.x, local.z);
    const engine::Vec2 held = glm::clamp(at, areaMin, areaMax);
    if (held == at) return;
    local.x = held.x;
    local.z = held.y;
    p = parent ? parent->transformPoint(local) : local;
    const engine::Vec2 middle = (areaMin + areaMax) * 0.5f - held;
    // Taking x before z measures the angle from +Z toward +X, as the heading does: a middle lying
    // along +X gives 90.
    const float back = glm::degrees(std::atan2(middle.x, middle.y));
    // Picks the shorter way round: from heading -170 to 170 the difference of 340 becomes -20.
    const float turn = std::remainder(back - heading, 360.0f);
    heading += std::clamp(turn, -turnRate * dt, turnRate * dt);
}

bool PlaneFlight::hitsSolid(const engine::Vec3& motion, engine::RaycastHit& hit) const {
    const float length = glm::length(motion);
    // A plane that barely moves has no direction to sweep, and crash relies on this when it
    // normalizes the motion.
    if (length < 1e-5f) return false;
    // The nose, the wing tips, the tail fin's top, the tailplane's tips and the middle, each swept as a
    // ball of 0.35 m.
    static constexpr engine::Vec3 kPoints[] = {{0, 0, 4},        {-5.5f, 0, 0.5f},  {5.5f, 0, 0.5f},
                                               {0, 1.8f, -3.6f}, {-2, 0.2f, -3.6f}, {2, 0.2f, -3.6f},
                                               {0, 0, 0}};
    bool any = false;
    for (const engine::Vec3& local : kPoints) {
        engine::RaycastHit h;
        // The points already use this step's rotation but still the old position, which is where
        // the sweep starts.
        if (!engine::Physics::sphereCast(world(), transform().transformPoint(local), 0.35f, motion, h, length,
                                         solidMask, engine::TriggerQuery::Ignore))
            continue;
        // The ground under the wheels (an island's top, a runway) carries the plane.
        if (h.normal.y > 0.7f && h.point.y < groundHeight - 0.4f) continue;
        // Of all the points' hits the nearest counts, since crash moves the plane by that
        // distance.
        if (!any || h.distance < hit.distance) hit = h;
        any = true;
    }
    return any;
}

void PlaneFlight::crash(const engine::Vec3& motion, const engine::RaycastHit& hit) {
    // Moves the plane only as far as the contact, not the full step.
    transform().setPosition(transform().position() + glm::normalize(motion) * hit.distance);
    engine::Log::info("Plane crashed into " +
                      (hit.object() ? hit.object()->name() : std::string("something")));
    if (engine::SceneObject* w = wreck.get()) {
        // The reason is set before the wreck is switched on, so code that runs on activation can
        // already read it.
        if (auto* wrecked = w->getComponent<Wreck>()) wrecked->reason = LossReason::Crash;
        w->setActive(true);
    }
    object().setActive(false);
}

bool PlaneFlight::onGround() const {
    // The small margin absorbs float rounding after the height is clamped to groundHeight.
    return transform().position().y <= groundHeight + 0.01f;
}

void PlaneFlight::describe(engine::Describe<PlaneFlight>& d) {
    d.field("throttleAxis", &PlaneFlight::throttleAxis)
        .field("pitchAxis", &PlaneFlight::pitchAxis)
        .field("rollAxis", &PlaneFlight::rollAxis)
        .field("maxSpeed", &PlaneFlight::maxSpeed)
        .field("acceleration", &PlaneFlight::acceleration)
        .field("drag", &PlaneFlight::drag)
        .field("takeOffSpeed", &PlaneFlight::takeOffSpeed)
        .field("stallSink", &PlaneFlight::stallSink)
        .field("pitchRate", &PlaneFlight::pitchRate)
        .field("rollRate", &PlaneFlight::rollRate)
        .field("turnRate", &PlaneFlight::turnRate)
        .field("maxBank", &PlaneFlight::maxBank)
        .field("maxPitch", &PlaneFlight::maxPitch)
        .field("groundHeight", &PlaneFlight::groundHeight)
        .field("areaMin", &PlaneFlight::areaMin)
        .field("areaMax", &PlaneFlight::areaMax)
        .field("ceiling", &PlaneFlight::ceiling)
        .field("solidMask", &PlaneFlight::solidMask)
        .field("wreck", &PlaneFlight::wreck)
        .field("speed", &PlaneFlight::speed)
        .field("pitch", &PlaneFlight::pitch)
        .field("bank", &PlaneFlight::bank)
        .field("heading", &PlaneFlight::heading);
}
