#pragma once
// The wreck that ends a crashed level.
#include "flow/game_manager.h"
#include "platform/engine.h"

/// The wreck of a crashed vehicle: it appears where `at` stands, and `delay` seconds later the level
/// ends in game over for `reason` (the water, unless what wrecked it says otherwise).
class Wreck : public engine::Behaviour {
  public:
    float delay = 2;
    engine::Ref<engine::SceneObject> at;
    LossReason reason = LossReason::Water;

    void onFirstFrame() override;

    static void describe(engine::Describe<Wreck>& d);

  private:
    engine::Routine endLevel();
};
