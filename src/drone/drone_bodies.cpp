/*
 * Drone bodies that look for ground beneath them each frame and, while none is in reach, turn
 * their blades and play their sound. DroneBody::onFrame holds the shared sequence: an optional
 * hook, the ray cast, then either spinning or silence. The concrete bodies supply the ray's start
 * and length, the turning rate and the way their parts spin. The cast's results live in the body's
 * own fields, so each frame overwrites the last one's.
 */
#include "drone/drone_bodies.h"

#include "platform/describe.h"
#include "platform/input.h"

using engine::Ref;
using engine::SceneObject;
using engine::Space;
using engine::Vec3;

namespace {

// An unset or empty reference is skipped, so a body may lack some of its parts.
void turnSelf(const Ref<SceneObject>& part, const Vec3& eulerDegrees) {
    if (SceneObject* o = part.get()) o->transform().rotate(eulerDegrees, Space::Self);
}

}  // namespace

// The ray follows the body's own down direction, so a tilted drone measures along its tilt. A
// positive start lies below the position and a negative one above it, both scaled by yScaleInt:
// start -10, length 10 and scale 0.5 begin 5 above and reach exactly back to the position.
void FlyingDroneSpecificScript::CastRayToGround(float rayStartInt, float rayLengthInt, float yScaleInt,
                                                bool& isOnGroundInt, float& distFromGroundInt,
                                                float& heightOfGroundInt) {
    const engine::Transform& t = transform();
    const Vec3 up = t.up();
    const Vec3 origin = t.position() - up * (rayStartInt * yScaleInt);
    const Vec3 direction = -up;
    const float shortLength = rayLengthInt * yScaleInt;
    // One cast serves both rays: the short one hits something exactly when the nearest hit of the
    // unlimited one lies within its length.
    engine::RaycastHit hit;
    if (engine::Physics::raycast(world(), origin, direction, hit)) {
        // The distance counts from the ray's origin, not from the body's position, so a raised
        // start is included in distFromGroundInt.
        isOnGroundInt = hit.distance <= shortLength;
        distFromGroundInt = hit.distance;
        heightOfGroundInt = hit.point.y;
    } else {
        // With nothing below, both measures become infinite, so code that reads them must expect
        // that value.
        isOnGroundInt = false;
        distFromGroundInt = engine::Physics::kInfinity;
        heightOfGroundInt = engine::Physics::kInfinity;
    }
    groundRay_ = {origin, origin + direction * shortLength, world().time().now()};
}

void FlyingDroneSpecificScript::describe(engine::Describe<FlyingDroneSpecificScript>& d) {
    d.handler("OnGround", &FlyingDroneSpecificScript::OnGround)
        .handler("DistanceFromGround", &FlyingDroneSpecificScript::DistanceFromGround)
        .handler("HeightOfGround", &FlyingDroneSpecificScript::HeightOfGround);
}

void DroneBody::onFirstFrame() {
    // Read once, from the local scale: later scaling of the body does not change the ray.
    yScale = transform().localScale().y;
}

// The hook runs first so that a rate it sets already applies to this frame's spin. soundPlaying
// remembers the last state, so play and stop are called only on a change between air and ground
// and not every frame. It flips even when the object has no AudioSource. On the ground spin is not
// called, so the blades halt at once.
void DroneBody::onFrame() {
    beforeMeasuring();
    CastRayToGround(rayStart, rayLength, yScale, isOnGround, distFromGround, heightOfGround);
    if (!isOnGround) {
        if (!soundPlaying) {
            if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
            soundPlaying = true;
        }
        spin(time().delta());
        return;
    }
    if (soundPlaying) {
        if (auto* sound = getComponent<engine::AudioSource>()) sound->stop();
        soundPlaying = false;
    }
}

void DroneBody::describe(engine::Describe<DroneBody>& d) {
    d.inherit<FlyingDroneSpecificScript>()
        .field("isOnGround", &DroneBody::isOnGround)
        .field("distFromGround", &DroneBody::distFromGround)
        .field("heightOfGround", &DroneBody::heightOfGround)
        .field("yScale", &DroneBody::yScale)
        .field("soundPlaying", &DroneBody::soundPlaying)
        .field("rotRate", &DroneBody::rotRate)
        .field("rayStart", &DroneBody::rayStart)
        .field("rayLength", &DroneBody::rayLength);
}

QuadCopterScript::QuadCopterScript() {
    rayStart = 0;
    rayLength = 0.2f;
}

// `t` is the frame's time in seconds and rotRate is in degrees per second, so the speed does not
// depend on the frame rate.
void QuadCopterScript::spin(float t) {
    for (const auto* blade : {&blade1, &blade2, &blade3, &blade4}) turnSelf(*blade, Vec3(0, 0, -t * rotRate));
}

void QuadCopterScript::describe(engine::Describe<QuadCopterScript>& d) {
    d.inherit<DroneBody>()
        .field("blade1", &QuadCopterScript::blade1)
        .field("blade2", &QuadCopterScript::blade2)
        .field("blade3", &QuadCopterScript::blade3)
        .field("blade4", &QuadCopterScript::blade4);
}

void DomeDroneScript::beforeMeasuring() {
    const float u = input::axis(world(), "DroneUpDown");
    // The rate jumps at zero: an input of 0 gives 800 and 1 gives 1800, while -0.1 gives 100, -0.2
    // stops the blades and -1 gives -800, turning them backwards.
    rotRate = u >= 0 ? 1000 * u + 800 : 1000 * u + 200;
}

// The two parts turn about different axes of their own: the first about y, the second backwards
// about x.
void DomeDroneScript::spin(float t) {
    turnSelf(blade1, Vec3(0, t * rotRate, 0));
    turnSelf(blade2, Vec3(-t * rotRate, 0, 0));
}

void DomeDroneScript::describe(engine::Describe<DomeDroneScript>& d) {
    d.inherit<DroneBody>()
        .field("blade1", &DomeDroneScript::blade1)
        .field("blade2", &DomeDroneScript::blade2);
}

// The ray starts 10 above the body and ends at its position (at scale 1), so ground counts as
// reached once it meets that point.
FlyingSaucerScript::FlyingSaucerScript() {
    rotRate = 100;
    rayStart = -10;
    rayLength = 10;
}

// The base call must stay, since it sets yScale, by which the ray is scaled. The spinning part is
// always the first child, replacing whatever the field held; without children it is null and spin
// does nothing.
void FlyingSaucerScript::onFirstFrame() {
    DroneBody::onFirstFrame();
    engine::Transform* first = transform().childCount() > 0 ? transform().child(0) : nullptr;
    assembly = first ? &first->object() : nullptr;
    isOnGround = false;
}

void FlyingSaucerScript::spin(float t) {
    turnSelf(assembly, Vec3(0, t * rotRate, 0));
}

void FlyingSaucerScript::describe(engine::Describe<FlyingSaucerScript>& d) {
    d.inherit<DroneBody>().field("assembly", &FlyingSaucerScript::assembly);
}

void ThirdPartyDroneScript::spin(float t) {
    // About the line through the blade's own position along its own up axis.
    for (const auto* blade : {&blade1, &blade2, &blade3, &blade4}) {
        SceneObject* o = blade->get();
        if (!o) continue;
        engine::Transform& b = o->transform();
        // The turn stands on the left because up() is a world direction. Turning about that axis
        // leaves the axis itself unchanged, so the blade keeps its tilt; a rate of 600 over 0.02
        // seconds adds 12 degrees.
        b.setRotation(glm::angleAxis(glm::radians(t * rotRate), b.up()) * b.rotation());
    }
}

void ThirdPartyDroneScript::describe(engine::Describe<ThirdPartyDroneScript>& d) {
    d.inherit<DroneBody>()
        .field("blade1", &ThirdPartyDroneScript::blade1)
        .field("blade2", &ThirdPartyDroneScript::blade2)
        .field("blade3", &ThirdPartyDroneScript::blade3)
        .field("blade4", &ThirdPartyDroneScript::blade4);
}
