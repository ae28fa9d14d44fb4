#pragma once
// Looking round with a pointer: a drag that starts on the right half of the screen, off the buttons
// (touch), and the mouse while its right button is held. The on-foot controls and the gun sight of a
// vehicle's seat read it alike.
#include <map>
#include <optional>
#include <string>

#include "platform/input.h"

/// The look stick's turn, -1..1: the "LookX" axis (Q/E, the right stick), or only the right stick while
/// a pad button that also holds Q or E is down (aiming with a shoulder does not turn).
float lookTurnInput(const input::InputModule& in, const std::string& lookXAxis);

/// How fast the look keys swing a gun sight: a tap nudges it at a tenth of full speed, so a keyboard
/// can lay the crosshair on a soldier 30 m off; held, they reach full speed within 0.75 s, and another
/// key starts slow again.
class LookKeyRamp {
  public:
    /// The share of full speed this frame (1 while no look key is held: the stick is not slowed).
    float scale(const input::InputModule& in, float dt);

  private:
    float heldFor = 0;
    engine::Vec2 lastPush{0, 0};
};

class PointerLook {
  public:
    /// Canvas pixels the pointers moved since the last read.
    engine::Vec2 read(engine::World& world, const input::InputModule& in);
    /// Forgets the drags and the cursor (the next read starts afresh).
    void reset();

  private:
    engine::Vec2 drag(engine::World& world, const input::InputModule& in);
    engine::Vec2 mouse(const input::InputModule& in);

    /// Pointers dragging on the right half: where each was last read.
    std::map<int, engine::Vec2> drags;
    std::optional<engine::Vec2> lastCursor;
};
