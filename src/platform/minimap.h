#pragma once
// The minimap: a top-down inset of the level centred on a target object. The game finds it by the
// "MiniMap" tag and points it at the player; the window draws it in a corner of the screen.
#include "platform/engine.h"

namespace minimap {

class Minimap : public engine::Component {
  public:
    static void describe(engine::Describe<Minimap>& d);

    /// The object the map centres on (null: the map shows nothing).
    engine::Ref<engine::SceneObject> target;
    /// Metres of the level across the inset, and how high above the target the view looks down from.
    float viewSize = 80;
    float height = 100;
    /// Turns the map with the target's heading, so that its forward is always up, unless the player
    /// chose a north-up map (Settings::minimap).
    bool rotateWithTarget = true;
    /// Where the inset sits, as fractions of a 1280×720 screen: left, top, width, height. On another
    /// screen it is scaled as the canvases are (the smaller ratio) and kept at its nearer corner.
    engine::Vec4 screenRect{0.74f, 0.04f, 0.22f, 0.22f};

    /// Whether the map turns with the target now: the scene's choice and the player's.
    bool headingUp() const {
        return rotateWithTarget && world().settings().minimap() == engine::MinimapOrientation::HeadingUp;
    }

    void setTarget(engine::SceneObject* object) { target = engine::Ref<engine::SceneObject>(object); }
    engine::SceneObject* getTarget() const { return target.get(); }

  protected:
    void onEnable() override { world().liveChanged<Minimap>(); }
    void onDisable() override { world().liveChanged<Minimap>(); }
};

/// The minimap on the object tagged "MiniMap" (or one of its children), or null.
Minimap* find(engine::World& world);

/// Registers Minimap.
void registerMinimapTypes(engine::Registry& registry);

}  // namespace minimap
