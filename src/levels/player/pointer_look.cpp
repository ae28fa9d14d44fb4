#include "levels/player/pointer_look.h"

#include <algorithm>

float lookTurnInput(const input::InputModule& in, const std::string& lookXAxis) {
    // The gamepad's face and shoulder buttons also hold Q and E, the "LookX" keys.
    using input::PadButton;
    const bool padKeys = in.padButton(PadButton::West) || in.padButton(PadButton::North) ||
                         in.padButton(PadButton::LeftShoulder) || in.padButton(PadButton::RightShoulder);
    return padKeys ? in.padAxis(input::PadAxis::RightX) : in.axis(lookXAxis);
}

float LookKeyRamp::scale(const input::InputModule& in, float dt) {
    const engine::Vec2 push(in.keyAxis("LookX"), in.keyAxis("LookY"));
    // Another key starts slow again, so each correction begins with a nudge.
    if (push != lastPush) heldFor = 0;
    lastPush = push;
    if (push == engine::Vec2(0, 0)) return 1;
    heldFor += dt;
    return std::min(1.0f, 0.1f + heldFor / 0.75f);
}

engine::Vec2 PointerLook::read(engine::World& world, const input::InputModule& in) {
    return drag(world, in) + mouse(in);
}

void PointerLook::reset() {
    drags.clear();
    lastCursor.reset();
}

engine::Vec2 PointerLook::drag(engine::World& world, const input::InputModule& in) {
    const engine::Vec2 screen = engine::screenSizeOf(world);
    std::map<int, engine::Vec2> now;
    engine::Vec2 delta{0, 0};
    for (const auto& p : in.pointers()) {
        if (auto it = drags.find(p.id); it != drags.end()) {
            delta += p.position - it->second;
            now[p.id] = p.position;
        } else if (p.position.x > screen.x * 0.5f && !engine::hitTest(world, p.position, screen)) {
            now[p.id] = p.position;  // a new drag on the right half, not on a button
        }
    }
    drags = std::move(now);
    return delta;
}

engine::Vec2 PointerLook::mouse(const input::InputModule& in) {
    if (!in.keyHeld(input::kKeyMouseRight)) {
        lastCursor.reset();
        return {0, 0};
    }
    const engine::Vec2 delta = lastCursor ? in.cursor() - *lastCursor : engine::Vec2(0, 0);
    lastCursor = in.cursor();
    return delta;
}
