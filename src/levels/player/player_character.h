#pragma once
// The player on foot: a figure on a character controller that walks and runs where its controls push
// it, turns and looks where they turn it, falls under gravity, climbs steps and stops at walls, and
// plays its idle, walk and run clips by its speed (a fall clip when its health runs out).
#include "platform/engine_fwd.h"

class PlayerCharacter : public engine::Behaviour {
  public:
    /// Metres per second: a half-pushed stick walks, a full one runs; while aiming it walks at most.
    float walkSpeed = 2;
    float runSpeed = 5;
    /// Look limits, degrees (positive looks down).
    float minPitch = -40;
    float maxPitch = 50;
    engine::AnimationAsset idleClip;
    engine::AnimationAsset walkClip;
    engine::AnimationAsset runClip;
    engine::AnimationAsset fallClip;

    void onFrame() override;
    /// The controls' push this frame: x right, y forward, each -1..1 (the length is the deflection).
    void setMove(engine::Vec2 push);
    /// Turns the figure by `yawDegrees` and tilts the view by `pitchDegrees` (positive looks down).
    void look(float yawDegrees, float pitchDegrees);
    void setAiming(bool on) { aiming = on; }
    /// Falls down and takes no more input.
    void Fall();

    float lookPitch() const { return pitch; }
    float speed() const { return currentSpeed; }
    bool isAiming() const { return aiming; }
    bool hasFallen() const { return fallen; }
    static void describe(engine::Describe<PlayerCharacter>& d);

  private:
    /// The speed for a stick deflection of 0..1.
    float speedFor(float deflection) const;
    void playClip(const engine::AnimationAsset& clip, float rate);

    engine::Vec2 push{0, 0};
    float pitch = 10;
    float verticalSpeed = 0;
    float currentSpeed = 0;
    bool aiming = false;
    bool fallen = false;
    std::string playing;
};
