/*
 * Runs the gun frame by frame: timers count down, the aim is settled, the sight is swung, and then
 * fire input may lead to Fire(). applyAim() is the one place where aiming starts or ends, and it
 * lends the camera a narrower view and gives the old one back. Fire() spends the cooldown, shows
 * the flash, and lets castShot() find the target for the mark, push and damage. sitIn() and
 * standUp() end the aim before they swap camera and shooter, which the other methods read afresh.
 */
#include "levels/player/weapon.h"

#include <algorithm>

#include "levels/player/health.h"
#include "levels/vehicles/follow_camera.h"
#include "platform/describe.h"
#include "platform/input.h"

namespace {

// Impact marks kept at once; markImpact() reuses the oldest after that.
constexpr int kMarks = 16;

// With no root nothing is within it, so a weapon without a shooter takes the first collider its
// ray meets.
bool isWithin(const engine::SceneObject* object, const engine::SceneObject* root) {
    if (!root) return false;
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// Finds the nearest Health at or above the object, so a hit on a limb or panel hurts its owner.
Health* healthOf(engine::SceneObject* object) {
    for (; object; object = object->parent())
        if (auto* h = object->getComponent<Health>()) return h;
    return nullptr;
}

}  // namespace

// A weapon with no button assigned counts as ready.
bool Weapon::ready() const {
    const engine::SceneObject* button = btnWeapon.get();
    return !button || button->activeInHierarchy();
}

bool Weapon::fireInput() {
    input::InputModule* in = input::inputOf(world());
    if (!in) return false;
    using input::PadButton;
    const bool trigger = seated ? in->padButton(PadButton::RightShoulder) : in->axis("Fire") > 0.5f;
    // One pull gives one shot: the trigger must be let go before it fires again.
    const bool pulled = trigger && !triggerHeld;
    triggerHeld = trigger;
    if (pulled || in->keyDown(input::kKeyLeftControl) || in->keyDown(input::kKeyRightControl)) return true;
    if (!in->keyDown(input::kKeyMouseLeft)) return false;
    // A click fires on the right half of the screen, off the buttons; the left half is the stick's.
    const engine::Vec2 screen = engine::screenSizeOf(world());
    const engine::Vec2 at = in->cursor();
    return at.x > screen.x * 0.5f && !engine::hitTest(world(), at, screen);
}

bool Weapon::aimInput() const {
    const input::InputModule* in = input::inputOf(const_cast<Weapon*>(this)->world());
    if (!in) return false;
    if (in->keyHeld(input::kKeyMouseRight)) return true;
    // In a seat the left trigger reverses, so the sight answers the left shoulder and R alone.
    if (seated) return in->padButton(input::PadButton::LeftShoulder) || in->keyHeld(input::keyOf('r'));
    return in->axis("Aim") > 0.5f;
}

void Weapon::onFrame() {
    const float dt = time().delta();
    // Counted down before the fire input is read, so a shot can go off in the same frame the wait
    // runs out.
    cooldown = std::max(0.0f, cooldown - dt);
    if (flashLeft > 0) {
        flashLeft -= dt;
        if (flashLeft <= 0)
            if (engine::SceneObject* flash = muzzleFlash.get()) flash->setActive(false);
    }
    if (hitMarkerLeft > 0) {
        hitMarkerLeft -= dt;
        if (hitMarkerLeft <= 0) showHitMarker(false);
    }
    const bool isReady = ready();
    // A weapon that is not ready lowers the aim but leaves aimToggled set, so a toggled aim comes
    // back along with the button.
    applyAim(isReady && (aimToggled || aimInput()));
    // In a seat the crosshair shows only through the raised sight: the follow camera's centre is not
    // where the shot goes.
    const bool showCross = isReady && (!seated || aiming);
    if (engine::SceneObject* cross = crosshair.get(); cross && cross->activeSelf() != showCross)
        cross->setActive(showCross);
    // Changes only the angles; the camera itself moves in castShot() or onAfterFrame().
    if (input::InputModule* in = input::inputOf(world()); in && isSighting()) swingSight(*in, dt);
    // The input is read even when the weapon is not ready, which keeps triggerHeld current. A
    // trigger held since before the button appeared therefore does not fire.
    if (fireInput()) Fire();
}

void Weapon::onAfterFrame() {
    // The vehicle may have moved since onFrame(), so the sight is set again from its present pose.
    if (isSighting()) placeSight();
}

void Weapon::onDisable() {
    // Without this a camera would keep the narrow view, and a paused follow camera would stay off.
    applyAim(false);
}

void Weapon::applyAim(bool on) {
    engine::SceneObject* want = on ? camera.get() : nullptr;
    // Leaves an unchanged aim alone. Going on would restart the sight's angles every frame.
    if (on == aiming && want == aimedCamera.get()) return;
    // The old camera is restored before the new one is read, so savedFieldOfView takes the
    // camera's own value, such as 60, and not the narrowed 35.
    if (engine::SceneObject* old = aimedCamera.get())
        if (auto* view = old->getComponent<engine::Camera>()) view->fieldOfView = savedFieldOfView;
    if (FollowCamera* follow = pausedFollow.get()) follow->setEnabled(true);
    pausedFollow = {};
    aimedCamera = want;
    aiming = on;
    // The aim is now off, or there is no camera; in the second case aiming still reads true.
    if (!want) return;
    if (auto* view = want->getComponent<engine::Camera>()) {
        savedFieldOfView = view->fieldOfView;
        view->fieldOfView = aimFieldOfView;
    }
    if (!seated) return;
    // The seat's camera becomes the sight: over the roof, looking where the camera looked, nearly level.
    if (auto* follow = want->getComponent<FollowCamera>()) {
        follow->setEnabled(false);
        pausedFollow = engine::Ref<FollowCamera>(follow);
    }
    // Kept relative to the vehicle so the sight turns with it: heading 350 and camera 10 give 20,
    // and placeSight() adds the heading back.
    if (engine::SceneObject* vehicle = shooter.get())
        sightYaw =
            engine::math::deltaAngle(vehicle->transform().eulerAngles().y, want->transform().eulerAngles().y);
    sightPitch = sightStartPitch;
    pointerLook.reset();
    placeSight();
}

void Weapon::swingSight(const input::InputModule& in, float dt) {
    const float stickX = lookTurnInput(in, "LookX");
    const float stickY = in.axis("LookY");
    const engine::Vec2 pixels = pointerLook.read(world(), in);
    if (dt <= 0) return;
    // The stick is a rate and is scaled by time, while pixels are already a distance. At speed 60
    // a full stick held for 0.5 s turns 30 degrees before the key ramp's scale; a 100 pixel drag
    // at 0.1 turns 10.
    const float speed = sightLookSpeed * keyRamp.scale(in, dt);
    // As on foot: pushing the stick up or dragging up looks up.
    sightYaw = engine::math::deltaAngle(0, sightYaw + stickX * speed * dt + pixels.x * sightDragSensitivity);
    // Positive pitch looks down, hence the minus signs. From 3 degrees, dragging up 300 pixels
    // would give -27 and stops at -25.
    sightPitch = std::clamp(sightPitch - stickY * speed * dt - pixels.y * sightDragSensitivity,
                            -sightPitchLimit, sightPitchLimit);
}

void Weapon::placeSight() {
    engine::SceneObject* view = camera.get();
    engine::SceneObject* vehicle = shooter.get();
    if (!view || !vehicle) return;
    const engine::Transform& v = vehicle->transform();
    view->transform().setPosition(v.position() + v.rotation() * sightPoint);
    view->transform().setEulerAngles(engine::Vec3(sightPitch, v.eulerAngles().y + sightYaw, 0));
}

void Weapon::ToggleAim() {
    aimToggled = !aimToggled;
}

// Needs a camera, which Fire() checks first. On true, hit.distance counts from the last restart of
// the ray, not from where the shot began.
bool Weapon::castShot(engine::RaycastHit& hit) {
    // The raised sight is placed on the vehicle as it stands now, so the shot leaves where it shows.
    if (isSighting()) placeSight();
    const engine::Transform& view = camera.get()->transform();
    engine::Vec3 origin = view.position();
    engine::Vec3 dir = view.forward();
    engine::SceneObject* vehicle = shooter.get();
    if (seated && !aiming && vehicle) {
        // Unaimed from a seat the shot still leaves the sight over the roof, as the sight would look
        // along the view when raised.
        const engine::Transform& v = vehicle->transform();
        origin = v.position() + v.rotation() * sightPoint;
        dir = engine::math::fromEuler(engine::Vec3(sightStartPitch, view.eulerAngles().y, 0)) *
              engine::Vec3(0, 0, 1);
    }
    float left = range;
    // The shooter's own body (the figure, the car it sits in) does not stop its shot.
    for (int i = 0; i < 8 && left > 0; ++i) {
        if (!engine::Physics::raycast(world(), origin, dir, hit, left, engine::kDefaultRaycastLayers,
                                      engine::TriggerQuery::Ignore))
            return false;
        if (!isWithin(hit.object(), shooter.get())) return true;
        // Steps a centimetre past the shooter's own surface and takes that off the range: a body
        // hit at 1.2 m leaves 148.79 of 150.
        const float skip = hit.distance + 0.01f;
        origin += dir * skip;
        left -= skip;
    }
    return false;
}

// False covers both a shot not fired and a miss, but a miss has already used the cooldown and
// raised the shot count.
bool Weapon::Fire() {
    if (!ready() || cooldown > 0) return false;
    if (!camera.get()) {
        // Logged once per weapon, as holding or repeating the fire input would otherwise fill the
        // log.
        if (!warnedNoCamera)
            engine::Log::error("Weapon: " + object().name() + " has no camera to aim from; it does not fire");
        warnedNoCamera = true;
        return false;
    }
    cooldown = fireInterval;
    ++shots;
    if (engine::SceneObject* flash = muzzleFlash.get()) {
        flash->setActive(true);
        // onFrame() counts this down and hides the flash; firing again sooner starts the time
        // over.
        flashLeft = flashTime;
    }
    // From a seat the gun is below the sight, out of the line to the target.
    const engine::Transform& view = camera.get()->transform();
    // Without a flash object the burst is put ahead of the camera, a little down and to the right.
    const engine::SceneObject* flash = muzzleFlash.get();
    effects_.flash(world(),
                   flash ? flash->transform().position()
                         : view.position() + view.forward() * 2.5f - view.up() * 0.6f + view.right() * 0.3f,
                   view.forward());
    if (engine::AudioSource* sound = shotSound.get()) sound->play();
    engine::RaycastHit hit;
    if (!castShot(hit)) {
        lastHitObject = {};
        engine::Log::info("Shot missed");
        return false;
    }
    lastHitObject = engine::Ref<engine::SceneObject>(hit.object());
    engine::Log::info("Shot hit " + hit.object()->name());
    markImpact(hit);
    // Pushes along the line from the camera to the point struck, and at that point, so an
    // off-centre hit also spins the body.
    if (engine::RigidBody* body = hit.rigidBody(); body && !body->isKinematic())
        body->addForceAtPosition(glm::normalize(hit.point - camera.get()->transform().position()) * 2.0f,
                                 hit.point, engine::ForceMode::Impulse);
    // Something without Health still gets its mark and push and counts as a hit, but the hit
    // marker stays hidden.
    if (Health* health = healthOf(hit.object())) {
        health->TakeDamage(damage);
        hitMarkerLeft = hitMarkerTime;
        showHitMarker(true);
    }
    return true;
}

void Weapon::showHitMarker(bool on) {
    if (engine::SceneObject* marker = hitMarker.get(); marker && marker->activeSelf() != on)
        marker->setActive(on);
}

void Weapon::markImpact(const engine::RaycastHit& hit) {
    // One mark is made per hit until there are sixteen; the seventeenth hit moves the first mark.
    if (marks.size() < kMarks) {
        engine::SceneObject* mark = world().createObject("ImpactMark");
        auto* renderer = mark->addComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh::Sphere;
        renderer->color = engine::Vec4(0.08f, 0.07f, 0.06f, 1);
        mark->transform().setLocalScale(engine::Vec3(0.12f));
        marks.emplace_back(mark);
    }
    engine::SceneObject* mark = marks[static_cast<std::size_t>(nextMark) % marks.size()].get();
    // Advanced before the null check, so a mark that has been destroyed costs one hit its mark and
    // dust and does not block the later ones.
    nextMark = (nextMark + 1) % kMarks;
    if (!mark) return;
    mark->setActive(true);
    // Lifted slightly off the surface along its normal.
    mark->transform().setPosition(hit.point + hit.normal * 0.02f);
    effects_.impact(world(), hit.point, hit.normal);
}

void Weapon::sitIn(engine::SceneObject* seatCamera, engine::SceneObject* vehicle, engine::Vec3 sight) {
    // Comes before seated is set, so isSighting() cannot turn true for a sight that applyAim() has
    // not set up. A toggled aim is raised again on the new camera by the next onFrame().
    applyAim(false);
    seated = true;
    sightPoint = sight;
    camera = engine::Ref<engine::SceneObject>(seatCamera);
    shooter = engine::Ref<engine::SceneObject>(vehicle);
}

void Weapon::standUp(engine::SceneObject* footCamera, engine::SceneObject* figure) {
    // Gives the seat's camera its field of view and follow behaviour back before the weapon lets
    // go of it.
    applyAim(false);
    seated = false;
    camera = engine::Ref<engine::SceneObject>(footCamera);
    shooter = engine::Ref<engine::SceneObject>(figure);
}

void Weapon::describe(engine::Describe<Weapon>& d) {
    d.field("camera", &Weapon::camera)
        .field("shooter", &Weapon::shooter)
        .field("btnWeapon", &Weapon::btnWeapon)
        .field("crosshair", &Weapon::crosshair)
        .field("muzzleFlash", &Weapon::muzzleFlash)
        .field("hitMarker", &Weapon::hitMarker)
        .field("hitMarkerTime", &Weapon::hitMarkerTime)
        .field("shotSound", &Weapon::shotSound)
        .field("range", &Weapon::range)
        .field("damage", &Weapon::damage)
        .field("fireInterval", &Weapon::fireInterval)
        .field("aimFieldOfView", &Weapon::aimFieldOfView)
        .field("sightStartPitch", &Weapon::sightStartPitch)
        .field("sightPitchLimit", &Weapon::sightPitchLimit)
        .field("sightLookSpeed", &Weapon::sightLookSpeed)
        .field("sightDragSensitivity", &Weapon::sightDragSensitivity)
        .field("flashTime", &Weapon::flashTime)
        .field("aiming", &Weapon::aiming)
        .field("aimToggled", &Weapon::aimToggled)
        .field("seated", &Weapon::seated)
        .field("shots", &Weapon::shots)
        .field("sightPoint", &Weapon::sightPoint)
        .field("sightYaw", &Weapon::sightYaw)
        .field("sightPitch", &Weapon::sightPitch)
        .handler("Fire", &Weapon::Fire)
        .handler("ToggleAim", &Weapon::ToggleAim);
}
