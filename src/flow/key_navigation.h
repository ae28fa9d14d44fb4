#pragma once
// Keys and gamepad for the panels: Escape (the pad's Start; B off play) goes back or pauses, P pauses
// and resumes, Enter (Space and the pad's A off play, the pad's Start) presses a panel's main button at
// once, and the arrows, the pad's left stick and its D-pad move the focus between the buttons a player
// can reach; Enter or Space (the pad's A) press the focused one. In play the keys that drive do not
// navigate: Tab or the D-pad move the focus over the HUD there, and Enter (the pad's A after the D-pad)
// presses it.
#include <optional>
#include <vector>

#include "platform/engine_fwd.h"
#include "platform/input.h"

class KeyNavigation : public engine::Behaviour {
  public:
    /// Escape clicks the first of these that is live, interactable and not covered.
    std::vector<engine::Ref<engine::Button>> backButtons;
    /// P clicks the first of these that is live, interactable and not covered.
    std::vector<engine::Ref<engine::Button>> pauseButtons;
    /// Enter (and the pad's Start) click the first of these that a tap could reach before any focus is
    /// shown: a panel's main button (the briefing's OK, a level's Start Mission).
    std::vector<engine::Ref<engine::Button>> confirmButtons;
    /// While one of these can be tapped, a level is in play: the arrows, Space and the sticks drive.
    std::vector<engine::Ref<engine::Button>> playButtons;

    void onFrame() override;

    static void describe(engine::Describe<KeyNavigation>& d);

  private:
    /// The buttons a tap at their centre would press, top to bottom, then left to right.
    std::vector<engine::Button*> focusable() const;
    /// Whether a level is in play (one of playButtons can be tapped). A hit test over the scene, so
    /// asked only when a key needs the answer, and once a frame.
    bool playing();
    /// -1, 0 or 1: where this frame's keys move the focus.
    int focusStep(const input::InputModule& in);
    void moveFocus(const std::vector<engine::Button*>& buttons, int step);
    void clearFocus();
    bool clickFirst(const std::vector<engine::Ref<engine::Button>>& buttons);
    engine::Ref<engine::Button> focused_;
    bool stickHeld_ = false;
    /// In play, the D-pad showed the focus: the pad's A presses it (elsewhere in play A is a vehicle's).
    bool padFocus_ = false;
    std::optional<bool> playThisFrame_;
};

/// Registers KeyNavigation.
void registerKeyNavigationTypes(engine::Registry& registry);
