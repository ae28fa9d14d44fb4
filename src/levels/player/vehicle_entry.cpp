/*
 * Moves the player between walking and driving, with the seat reference as the one record of which
 * state holds. Every frame reads the switch button, then either offers the way out or silences all
 * seats and looks for one in reach. sitIn() and GetOut() are mirror images that hand over the tag,
 * controls, camera, weapon and minimap target. GetOut() first asks clearSpot() for a place to
 * stand and changes nothing without one.
 */
#include "levels/player/vehicle_entry.h"

#include <limits>

#include "flow/game_manager.h"
#include "levels/player/vehicle_seat.h"
#include "levels/player/weapon.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

namespace {

// Does nothing for an empty reference, and calls the object only when its own flag differs, so it
// can be run every frame.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

// Climbs the parents, so a collider on a wheel or door counts as part of its vehicle. A null
// object is within nothing.
bool isWithin(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

float horizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// The figure's capsule: what must fit where it stands.
constexpr float kFigureRadius = 0.35f;
constexpr float kFigureHeight = 1.8f;

}  // namespace

VehicleSeat* VehicleEntry::seatInReach() const {
    engine::SceneObject* figure = player.get();
    // A figure that is hidden, as it is while seated, reaches no seat.
    if (!figure || !figure->activeInHierarchy()) return nullptr;
    VehicleSeat* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (VehicleSeat* s : world().liveOfType<VehicleSeat>()) {
        if (!s->isLive() || !s->canEnter) continue;
        const float d = horizontalDistance(s->transform().position(), figure->transform().position());
        // Each seat is held to its own reach, and height is ignored. The strict comparison keeps
        // the first seat found when two are equally near.
        if (d <= s->enterDistance && d < bestDistance) best = s, bestDistance = d;
    }
    return best;
}

bool VehicleEntry::switchPressed() {
    input::InputModule* in = input::inputOf(world());
    if (!in) return false;
    const bool pad = in->padButton(input::PadButton::North);
    const bool pressed = pad && !padHeld;
    // Remembers the button for the next call, so a held button counts as one press. This needs one
    // call per frame, which is why onFrame() asks before it branches on being seated.
    padHeld = pad;
    return pressed || in->keyDown('f');
}

void VehicleEntry::showButtons(bool near) {
    setActive(btnGetIn, !isSeated() && near);
    // Without a figure (a level played from the seat alone) there is no one to get out.
    setActive(btnGetOut, isSeated() && player.get());
}

void VehicleEntry::onFirstFrame() {
    if (VehicleSeat* s = startSeat.get()) sitIn(*s);
}

// Undoes whatever else may have switched a seat on. It must run only on foot, since it would also
// cut off the seat in use.
void VehicleEntry::keepSeatsEmpty() {
    for (VehicleSeat* s : world().liveOfType<VehicleSeat>()) {
        setActive(s->controls, false);
        setActive(s->camera, false);
        if (auto* controller = s->object().getComponent<vehicle::VehicleController>())
            controller->canControl = false;
    }
}

void VehicleEntry::onFrame() {
    // Once the level is won or lost its result panel owns the screen: the HUD goes with its buttons.
    const GameManager* manager = GameManager::instance.get();
    if (manager && (manager->isCompleted || manager->isOver)) {
        object().setActive(false);
        return;
    }
    const bool pressed = switchPressed();
    if (isSeated()) {
        showButtons(false);
        if (pressed) GetOut();
        return;
    }
    // Comes before GetIn(), which switches the chosen seat's controls and camera back on later in
    // the same frame.
    keepSeatsEmpty();
    const bool near = seatInReach() != nullptr;
    showButtons(near);
    if (pressed && near) GetIn();
}

void VehicleEntry::GetIn() {
    if (isSeated()) return;
    engine::SceneObject* figure = player.get();
    // Searches again instead of relying on onFrame(), because GetIn is also a registered handler
    // and can be called on its own.
    VehicleSeat* s = seatInReach();
    if (!figure || !s) {
        engine::Log::warning("VehicleEntry: no vehicle to get into near " +
                             (figure ? figure->name() : object().name()));
        return;
    }
    sitIn(*s);
}

// Makes no check of reach or canEnter: GetIn() has done that, and a start seat is taken as it is.
// The figure may be null, and then only the vehicle's side and the shared parts change.
void VehicleEntry::sitIn(VehicleSeat& s) {
    engine::SceneObject* figure = player.get();
    engine::SceneObject& vehicle = s.object();
    seat = &s;
    // Saved before the vehicle is tagged "Player" below, so GetOut() can give the old tag back.
    vehicleTag = vehicle.tag();
    if (figure) {
        figure->setTag("Untagged");
        figure->setActive(false);
    }
    vehicle.setTag("Player");
    setActive(playerControls, false);
    setActive(playerCamera, false);
    setActive(s.controls, true);
    setActive(s.camera, true);
    if (auto* controller = vehicle.getComponent<vehicle::VehicleController>()) controller->canControl = true;
    if (Weapon* w = weapon.get()) w->sitIn(s.camera.get(), &vehicle, s.sightPoint);
    if (minimap::Minimap* map = minimap::find(world())) map->setTarget(&vehicle);
    showButtons(false);
    engine::Log::info("Player got into " + vehicle.name());
}

std::optional<engine::Vec3> VehicleEntry::clearSpot(const VehicleSeat& s) const {
    const engine::SceneObject& vehicle = s.object();
    const engine::Transform& t = vehicle.transform();
    // Rays start a metre above the vehicle's origin, and the target is raised by the same metre,
    // so they run level.
    const engine::Vec3 centre = t.position() + engine::Vec3(0, 1, 0);
    for (const engine::Vec3& local : s.exitPoints) {
        // Only the horizontal part of the turned point is used, so a tilted vehicle does not lift
        // or sink the spot.
        const engine::Vec3 flat = t.rotation() * local;
        const engine::Vec3 spot = t.position() + engine::Vec3(flat.x, 0, flat.z);
        // Nothing but the vehicle between its middle and the spot.
        const engine::Vec3 to = spot + engine::Vec3(0, 1, 0) - centre;
        const float length = glm::length(to);
        engine::RaycastHit hit;
        engine::Vec3 from = centre;
        // Reaches one figure radius past the spot: an exit point 2 m to the side is tested over
        // 2.35 m, leaving room for the body's far half.
        float left = length + kFigureRadius;
        bool blocked = false;
        for (int i = 0; i < 8 && left > 0; ++i) {
            if (!engine::Physics::raycast(const_cast<VehicleEntry*>(this)->world(), from, to / length, hit,
                                          left, engine::kDefaultRaycastLayers, engine::TriggerQuery::Ignore))
                break;
            if (!isWithin(hit.object(), vehicle)) {
                blocked = true;
                break;
            }
            // Restarts a centimetre beyond the vehicle's own collider, so the next ray does not
            // meet the same surface again.
            from = hit.point + to / length * 0.01f;
            left -= hit.distance + 0.01f;
        }
        if (blocked) continue;
        // Room for a standing figure: a ball dropped from head height meets only the ground.
        const engine::Vec3 top = spot + engine::Vec3(0, kFigureHeight + 0.5f, 0);
        // The ball starts 2.3 m above the spot and its centre falls up to 4.8 m, so ground as much
        // as 2.85 m below the spot is found. No ground at all rules the spot out.
        if (!engine::Physics::sphereCast(const_cast<VehicleEntry*>(this)->world(), top, kFigureRadius,
                                         engine::Vec3(0, -1, 0), hit, kFigureHeight + 3.0f,
                                         engine::kDefaultRaycastLayers, engine::TriggerQuery::Ignore))
            continue;
        // Landing on the vehicle, or on anything more than 0.4 m above its origin's level, means
        // the spot is taken or too high.
        if (isWithin(hit.object(), vehicle) || hit.point.y > spot.y + 0.4f) continue;
        return engine::Vec3(spot.x, hit.point.y + 0.02f, spot.z);
    }
    return std::nullopt;
}

void VehicleEntry::GetOut() {
    VehicleSeat* s = seat.get();
    engine::SceneObject* figure = player.get();
    if (!s || !figure) return;
    engine::SceneObject& vehicle = s->object();
    const auto spot = clearSpot(*s);
    if (!spot) {
        engine::Log::warning("VehicleEntry: no room beside " + vehicle.name() + " to get out");
        return;
    }
    // Replaces the last driving inputs before control is taken away, so no throttle or steering
    // value is left standing and the handbrake is set.
    if (auto* controller = vehicle.getComponent<vehicle::VehicleController>()) {
        controller->gasInput = 0;
        controller->steerInput = 0;
        controller->handbrakeInput = 1;
        controller->canControl = false;
    }
    setActive(s->controls, false);
    setActive(s->camera, false);
    vehicle.setTag(vehicleTag);
    // The figure is placed and turned while still inactive, so it becomes active already standing
    // beside the vehicle.
    figure->transform().setPosition(*spot);
    figure->transform().setEulerAngles(engine::Vec3(0, vehicle.transform().eulerAngles().y, 0));
    figure->setTag("Player");
    figure->setActive(true);
    setActive(playerControls, true);
    setActive(playerCamera, true);
    if (Weapon* w = weapon.get()) w->standUp(playerCamera.get(), figure);
    if (minimap::Minimap* map = minimap::find(world())) map->setTarget(figure);
    // Must come before showButtons(), which reads isSeated(). Passing true offers the way back in
    // at once, and the next onFrame() measures the real distance.
    seat = {};
    showButtons(true);
    engine::Log::info("Player got out of " + vehicle.name());
}

void VehicleEntry::describe(engine::Describe<VehicleEntry>& d) {
    d.field("player", &VehicleEntry::player)
        .field("playerControls", &VehicleEntry::playerControls)
        .field("playerCamera", &VehicleEntry::playerCamera)
        .field("weapon", &VehicleEntry::weapon)
        .field("btnGetIn", &VehicleEntry::btnGetIn)
        .field("btnGetOut", &VehicleEntry::btnGetOut)
        .field("startSeat", &VehicleEntry::startSeat)
        .field("seat", &VehicleEntry::seat)
        .handler("GetIn", &VehicleEntry::GetIn)
        .handler("GetOut", &VehicleEntry::GetOut)
        .handler("isSeated", &VehicleEntry::isSeated);
}
