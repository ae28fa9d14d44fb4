#pragma once
// The player's gun. A shot is a ray from the camera through the crosshair (the screen's centre), up to
// `range` metres on the default layers, passing through the shooter's own colliders and through
// trigger volumes; the first collider it meets takes the hit (and its Health the damage). A muzzle
// flash, a shot sound and a small mark where it struck. It fires on foot and from a vehicle's seat:
// there the shot leaves a gun sight over the vehicle's roof, and aiming raises the seat's camera to that
// sight (looking level, swung round by the look input), so the crosshair shows where the shot goes.
// Fire: `btnWeapon` (its click binding calls Fire), the left mouse button, Ctrl, the gamepad's right
// trigger (right shoulder from a seat, where the trigger is the throttle). Aim: the right mouse
// button, the gamepad's left trigger (left shoulder from a seat) or the on-screen toggle (ToggleAim).
#include <cstdint>
#include <vector>

#include "levels/player/pointer_look.h"
#include "levels/player/shot_effects.h"
#include "platform/engine_fwd.h"

class FollowCamera;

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
    /// Shown round the crosshair for `hitMarkerTime` seconds when a shot strikes something it hurts.
    engine::Ref<engine::SceneObject> hitMarker;
    engine::Ref<engine::AudioSource> shotSound;
    float range = 150;
    float damage = 34;
    /// Seconds between shots.
    float fireInterval = 0.25f;
    /// The camera's field of view while aiming, degrees.
    float aimFieldOfView = 35;
    /// The seat's sight: its pitch when raised (degrees, positive looks down), the furthest it tilts
    /// either way, and how fast the look input swings it (degrees per second at a full stick, degrees
    /// per canvas pixel of a drag or of the mouse with its right button held).
    float sightStartPitch = 3;
    float sightPitchLimit = 25;
    float sightLookSpeed = 60;
    float sightDragSensitivity = 0.1f;
    float flashTime = 0.06f;
    float hitMarkerTime = 0.25f;

    void onFrame() override;
    void onAfterFrame() override;
    void onDisable() override;
    /// One shot, if the weapon is ready; returns whether it hit something.
    bool Fire();
    void ToggleAim();
    bool isAiming() const { return aiming; }
    bool isSeated() const { return seated; }
    /// Aiming from a seat: the seat's camera is the sight over the roof.
    bool isSighting() const { return aiming && seated; }
    /// Moves the weapon to a seat: shots from the sight at `sightPoint` in `vehicle`'s frame (seen
    /// through `seatCamera` while aiming), through `vehicle`'s colliders.
    void sitIn(engine::SceneObject* seatCamera, engine::SceneObject* vehicle, engine::Vec3 sightPoint);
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
    void swingSight(const input::InputModule& in, float dt);
    /// Where the sight stands and how it is turned, from the vehicle's pose and the sight's angles.
    void placeSight();
    void markImpact(const engine::RaycastHit& hit);
    void showHitMarker(bool on);
    bool castShot(engine::RaycastHit& hit);

    bool aiming = false;
    bool aimToggled = false;
    bool seated = false;
    float cooldown = 0;
    float flashLeft = 0;
    float hitMarkerLeft = 0;
    int shots = 0;
    bool triggerHeld = false;
    bool warnedNoCamera = false;
    engine::Ref<engine::SceneObject> lastHitObject;
    /// The aimed camera's own field of view, restored when the aim ends; its follow behaviour, paused
    /// while it is the seat's sight.
    engine::Ref<engine::SceneObject> aimedCamera;
    float savedFieldOfView = 60;
    engine::Ref<FollowCamera> pausedFollow;
    /// The seat's sight: its place in the vehicle's frame, its turn from the vehicle's heading and its
    /// pitch (degrees).
    engine::Vec3 sightPoint{0, 2, 0};
    float sightYaw = 0;
    float sightPitch = 0;
    PointerLook pointerLook;
    LookKeyRamp keyRamp;
    std::vector<engine::Ref<engine::SceneObject>> marks;
    int nextMark = 0;
    ShotEffects effects_;
};
