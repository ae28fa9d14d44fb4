#pragma once
// A zone that calls scene-wired bindings when the player enters it.
#include <vector>

#include "platform/engine_fwd.h"

/// Calls its scene-wired bindings each time the player (any collider of the player's vehicle) enters
/// its trigger volume (once, with `once`).
class PlayerTrigger : public engine::Behaviour {
  public:
    std::vector<engine::ButtonBinding> onEnter;
    bool once = true;
    bool entered = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PlayerTrigger>& d);
};
