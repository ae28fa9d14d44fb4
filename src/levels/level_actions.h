#pragma once
// What the level behaviours do to the scene and the play: switch an object on or off, swap one for
// another, tell a collider by its tag or as the player's, end the level lost.
#include <string_view>

#include "platform/engine_fwd.h"

enum class LossReason;

namespace levels {

/// Switches a scene object on or off; an empty reference is skipped.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active);
/// Switches `off` off and `on` on.
void switchOver(const engine::Ref<engine::SceneObject>& off, const engine::Ref<engine::SceneObject>& on);
bool tagged(const engine::Collider& other, std::string_view tag);
/// The player's collider, or one of the colliders its vehicle's body carries (a helicopter's rotor
/// reaches a beacon before its cabin does).
bool ofPlayer(const engine::Collider& other);
/// Ends the level lost for `why` (the game-over panel says it); without a play controller, a warning
/// naming `who`.
void gameOver(std::string_view who, LossReason why);
/// Reports the level complete to the live play controller, if there is one.
void completeLevel();

}  // namespace levels
