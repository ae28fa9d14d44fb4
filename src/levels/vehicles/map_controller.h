#pragma once
// Points the minimap at the player.
#include "platform/engine_fwd.h"

/// Points the minimap at the player on the first frame.
class MapController : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Player;

    void onFirstFrame() override;
    static void describe(engine::Describe<MapController>& d);
};
