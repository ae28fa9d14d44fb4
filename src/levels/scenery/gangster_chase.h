#pragma once
// A gangster that turns to face a nearby player.
#include "platform/engine_fwd.h"

class GangsterChase : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> player;  // a transform

    /// The player turns the gangster only when nearer than this.
    static constexpr float kNoticeRange = 30.0f;

    void onFrame() override;

    static void describe(engine::Describe<GangsterChase>& d);
};
