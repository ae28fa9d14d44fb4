/*
 * After each frame, picks the vehicle, measures its speed and, for aircraft, its height, and puts
 * the text on the label. Empty text hides the card. The kmh and height fields keep the latest
 * figures, and the resting clearance is remembered per vehicle so that height starts from 0.
 */
#include "levels/vehicles/speed_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/vehicles/ground_below.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "levels/vehicles/plane/plane_flight.h"
#include "platform/describe.h"
#include "platform/vehicle.h"

namespace {

constexpr float kKmhPerMetreSecond = 3.6f;

// Decides whether vertical motion counts as speed and whether a height is shown.
bool flies(const engine::SceneObject& v) {
    return v.getComponent<HelicopterController>() || v.getComponent<PlaneFlight>();
}

bool drives(const engine::SceneObject& v) {
    return v.getComponent<vehicle::VehicleController>() != nullptr;
}

}  // namespace

std::string SpeedReadout::textFor(float metresPerSecond, std::optional<float> heightMetres) {
    // The sign is dropped, so reversing reads as a positive speed; 10 m/s reads 36 km/h.
    const long kmh = std::lround(std::fabs(metresPerSecond) * kKmhPerMetreSecond);
    char text[64];
    if (heightMetres)
        std::snprintf(text, sizeof text, "Airspeed %ld km/h  Height %ld m", kmh,
                      std::lround(std::max(*heightMetres, 0.0f)));
    else
        std::snprintf(text, sizeof text, "%ld km/h", kmh);
    return text;
}

engine::SceneObject* SpeedReadout::driven() const {
    engine::SceneObject* v = vehicle ? vehicle.get() : world().findWithTag("Player");
    // A vehicle that is switched off, such as a crashed plane, clears the read-out.
    if (!v || !v->activeInHierarchy()) return nullptr;
    return flies(*v) || drives(*v) ? v : nullptr;
}

std::optional<float> SpeedReadout::clearance(engine::SceneObject& v) const {
    // When no ground is found within this range there is no clearance, and the text falls back to
    // speed alone.
    const std::optional<engine::RaycastHit> below = groundBelow(world(), v, 5000.0f);
    if (!below) return std::nullopt;
    return v.transform().position().y - below->point.y;
}

void SpeedReadout::onAfterFrame() {
    engine::SceneObject* v = driven();
    // Cleared first so that no old figures remain when there is no vehicle or no height.
    kmh = height = 0;
    if (!v) {
        show("");
        return;
    }
    // On the road and on the water the speed is over the ground: a ship's bobbing is not speed.
    float speed = 0;
    // The plane moves by setting its position, so its speed comes from the flight model and not
    // from a rigid body.
    if (const auto* plane = v->getComponent<PlaneFlight>()) {
        speed = plane->airspeed();
    } else if (const auto* body = v->getComponent<engine::RigidBody>()) {
        engine::Vec3 velocity = body->velocity();
        if (!flies(*v)) velocity.y = 0;
        speed = glm::length(velocity);
    }
    kmh = speed * kKmhPerMetreSecond;
    if (!flies(*v)) {
        show(textFor(speed, std::nullopt));
        return;
    }
    // Height counts from where the vehicle stood when first read (its pad or runway), so it reads 0 there.
    const std::optional<float> below = clearance(*v);
    // A change of vehicle takes a new zero point. With a resting clearance of 1.5, a later
    // clearance of 21.5 reads 20 m. If no ground is found at that moment, the zero point is 0.
    if (measured_.get() != v) {
        measured_ = v;
        restClearance_ = below.value_or(0.0f);
    }
    if (below) height = std::max(*below - restClearance_, 0.0f);
    show(textFor(speed, below ? std::optional<float>(height) : std::nullopt));
}

void SpeedReadout::show(const std::string& text) {
    // The card and the label are changed only when their state differs from what is wanted, as
    // this runs every frame.
    if (engine::SceneObject* c = card.get(); c && c->activeSelf() != !text.empty())
        c->setActive(!text.empty());
    if (engine::TextLabel* l = label.get(); l && l->text != text) l->text = text;
}

void SpeedReadout::describe(engine::Describe<SpeedReadout>& d) {
    d.field("card", &SpeedReadout::card)
        .field("label", &SpeedReadout::label)
        .field("vehicle", &SpeedReadout::vehicle)
        .field("kmh", &SpeedReadout::kmh)
        .field("height", &SpeedReadout::height);
}
