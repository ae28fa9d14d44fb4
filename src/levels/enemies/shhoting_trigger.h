#pragma once
// A shooting zone: while the player is inside it drains the player's health bar.
#include "platform/engine_fwd.h"

class ShhotingTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> PlayerControls;
    engine::Ref<engine::Image> Healthbar;
    engine::Ref<engine::AudioSource> shootsound;

    /// What each report of the player inside takes off the health bar.
    static constexpr float kDrainPerReport = 0.002f;

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Describe<ShhotingTrigger>& d);
};
