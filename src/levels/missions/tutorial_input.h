#pragma once
// Level 1's tutorial steps that no single button acknowledges: moving, turning, getting in, aiming,
// firing and starting the mission by keys, mouse, gamepad or touch. It remembers what the player has
// done and calls the step handler of the message on show once its control has been used, so a player
// who did a step early sees the message go at once instead of being stuck on it.
#include "flow/tutorial.h"
#include "levels/player/vehicle_entry.h"
#include "levels/player/weapon.h"
#include "platform/engine_fwd.h"

class TutorialInput : public engine::Behaviour {
  public:
    engine::Ref<Tutorial> tutorial;
    /// The HUD's vehicle entry and weapon.
    engine::Ref<VehicleEntry> entry;
    engine::Ref<Weapon> weapon;
    /// How far the player must move (metres) and turn (degrees, summed) to count.
    float walkDistance = 1.5f;
    float turnAngle = 30;

    /// What the player has done so far (the object tagged "Player": the figure, or the car it drives).
    float moved = 0;
    float turned = 0;
    bool gotIn = false;
    bool aimed = false;
    bool fired = false;
    bool missionStarted = false;

    /// After the frame's routines, so a step already done goes in the frame its message comes up,
    /// before that message is drawn.
    void onAfterFrame() override;

    static void describe(engine::Describe<TutorialInput>& d);

  private:
    void watchPlayer();
    void acknowledge(Tutorial& t) const;
    engine::Ref<engine::SceneObject> watched;
    engine::Vec3 lastPosition{0, 0, 0};
    float lastYaw = 0;
};
