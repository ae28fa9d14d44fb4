#pragma once
// The wreck that ends a crashed level.
#include "platform/engine_fwd.h"

/// The wreck of a crashed vehicle: it appears where `at` stands, and `delay` seconds later the level
/// ends in game over.
class Wreck : public engine::Behaviour {
  public:
    float delay = 2;
    engine::Ref<engine::SceneObject> at;

    void onFirstFrame() override;

    static void describe(engine::Describe<Wreck>& d);

  private:
    engine::Routine endLevel();
};
