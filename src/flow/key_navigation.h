#pragma once
// Keys and gamepad for the panels: Escape (the pad's Start) goes back or pauses, P pauses and resumes,
// the arrows (the pad's left stick) move the focus between the buttons a player can reach, and Enter or
// Space (the pad's South button) press the focused one.
#include <vector>

#include "platform/engine.h"

class KeyNavigation : public engine::Behaviour {
  public:
    /// Escape clicks the first of these that is live, interactable and not covered.
    std::vector<engine::Ref<engine::Button>> backButtons;
    /// P clicks the first of these that is live, interactable and not covered.
    std::vector<engine::Ref<engine::Button>> pauseButtons;

    void onFrame() override;

    static void describe(engine::Describe<KeyNavigation>& d);

  private:
    /// The buttons a tap at their centre would press, top to bottom, then left to right; empty while
    /// on-screen driving controls can be reached (the keys then drive, they do not navigate).
    std::vector<engine::Button*> focusable() const;
    void moveFocus(const std::vector<engine::Button*>& buttons, int step);
    bool clickFirst(const std::vector<engine::Ref<engine::Button>>& buttons);
    engine::Ref<engine::Button> focused_;
    bool stickHeld_ = false;
};

/// Registers KeyNavigation.
void registerKeyNavigationTypes(engine::Registry& registry);
