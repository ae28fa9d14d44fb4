#pragma once
// The player's gun. A shot is a ray from the camera through the crosshair (the screen's centre), up to
// `range` metres on the default layers, passing through the shooter's own colliders and through
// trigger volumes; the first collider it meets takes the hit (and its Health the damage). A muzzle
// flash, a shot sound and a small mark where it struck. It fires on foot and from a vehicle's seat.
// Fire: `btnWeapon` (its click binding calls Fire), the left mouse button, Ctrl, the gamepad's right
// trigger (right shoulder from a seat, where the trigger is the throttle). Aim: the right mouse
// button, the gamepad's left trigger (left shoulder from a seat) or the on-screen toggle (ToggleAim).
#include <cstdint>
#include <vector>

#include "platform/engine.h"

class Weapon : public engine::Behaviour {
public:
    /// The camera the shot is cast from (the shoulder camera; a seat's camera while seated).
    engine::Ref<engine::SceneObject> camera;
    /// Whose colliders the shot passes through (the figure; the vehicle while seated).
    engine::Ref<engine::SceneObject> shooter;
    /// The weapon button: while it is hidden (a mission without shooting) the weapon does not fire.
    engine::Ref<engine::SceneObject> btnWeapon;
    engine::Ref<engine::SceneObject> crosshair;
    engine::Ref<engine::SceneObject> muzzleFlash;
    engine::Ref<engine::AudioSource> shotSound;
    float range = 150;
    float damage = 34;
    /// Seconds between shots.
    float fireInterval = 0.25f;
    /// The camera's field of view while aiming, degrees.
    float aimFieldOfView = 35;
    /// The follow camera's pitch while aiming from a seat (it looks ahead, not down at the car).
    float seatAimAngle = 4;
    float flashTime = 0.06f;

    void onFrame() override;
    void onDisable() override;
    /// One shot, if the weapon is ready; returns whether it hit something.
    bool Fire();
    void ToggleAim();
    bool isAiming() const { return aiming; }
    bool isSeated() const { return seated; }
    /// Moves the weapon to a seat: shots from `seatCamera`, through `vehicle`'s colliders.
    void sitIn(engine::SceneObject* seatCamera, engine::SceneObject* vehicle);
    /// Back on foot: shots from `footCamera`, through `figure`'s colliders.
    void standUp(engine::SceneObject* footCamera, engine::SceneObject* figure);
    /// What the last shot hit (empty after a miss), and how many shots were fired.
    const engine::Ref<engine::SceneObject>& lastHit() const { return lastHitObject; }
    int shotCount() const { return shots; }
    static void describe(engine::Describe<Weapon>& d);

private:
    bool ready() const;
    bool fireInput();
    bool aimInput() const;
    void applyAim(bool on);
    void markImpact(const engine::RaycastHit& hit);
    bool castShot(engine::RaycastHit& hit) const;

    bool aiming = false;
    bool aimToggled = false;
    bool seated = false;
    float cooldown = 0;
    float flashLeft = 0;
    int shots = 0;
    bool triggerHeld = false;
    bool warnedNoCamera = false;
    engine::Ref<engine::SceneObject> lastHitObject;
    /// The aimed camera's own field of view and pitch, restored when the aim ends.
    engine::Ref<engine::SceneObject> aimedCamera;
    float savedFieldOfView = 60;
    float savedAngle = 0;
    std::vector<engine::Ref<engine::SceneObject>> marks;
    int nextMark = 0;
};
