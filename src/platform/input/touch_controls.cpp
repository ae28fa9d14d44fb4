/*
 * Turns pointers resting on on-screen rectangles into held axes and keys of the world's
 * InputModule. A control joins the module in onEnable and leaves it in onDisable, which also calls
 * release so that nothing stays held. In between, update works out a stick deflection, a press or
 * a pedal level from the current pointers and writes it under the control's source name.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/describe.h"
#include "platform/input.h"

namespace input {

namespace {

// Tests only where pointers are now, so one that slid in from outside counts too. The first match
// in list order wins, and `where` is written only when the result is true.
bool pressedOn(const engine::Component& c, const InputModule& in, engine::Vec2* where = nullptr) {
    if (!engine::isShown(c.object(), &c)) return false;
    const engine::UiRect r = engine::screenRect(c.object(), engine::screenSizeOf(c.world()));
    for (const auto& p : in.pointers())
        if (r.contains(p.position)) {
            if (where) *where = p.position;
            return true;
        }
    return false;
}

}  // namespace

void TouchControl::onEnable() {
    // Path plus type name keeps, say, a button and a pedal on one object apart as sources.
    source_ = "touch:" + object().path() + ":" + std::string(typeName());
    if (InputModule* in = inputOf(world())) {
        in->addControl(*this);
        hidden = in->touchControlsHidden();
    }
}

void TouchControl::onDisable() {
    if (InputModule* in = inputOf(world())) {
        in->removeControl(*this);
        release(*in);
    }
}

void TouchJoystick::describe(engine::Describe<TouchJoystick>& d) {
    d.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .field("radius", &TouchJoystick::radius)
        .field("floating", &TouchJoystick::floating)
        .field("hidden", &TouchJoystick::hidden);
}

void TouchJoystick::update(InputModule& in, float) {
    engine::Vec2 at;
    value_ = {0, 0};
    if (floating) {
        updateFloating(in);
    } else if (pressedOn(*this, in, &at) && radius > 0) {
        const engine::Vec2 screen = engine::screenSizeOf(world());
        // Offset from the centre in scaled radii: with radius 50 and scale 2, a pointer 60 pixels
        // to the right gives 0.6. Longer offsets are cut to length 1 with their direction kept, so
        // (1.2, 1.6) becomes (0.6, 0.8).
        value_ = (at - engine::screenRect(object(), screen).center()) /
                 (radius * engine::uiScale(object(), screen));
        if (const float len = glm::length(value_); len > 1) value_ /= len;
    }
    in.holdAxis(horizontalAxis, value_.x, source());
    in.holdAxis(verticalAxis, value_.y, source());
}

// The pointer that went down inside the rectangle is followed until it lifts, wherever it goes.
void TouchJoystick::updateFloating(InputModule& in) {
    const InputModule::Pointer* held = nullptr;
    for (const auto& p : in.pointers())
        if (p.id == pointer_) held = &p;
    if (!held) {
        pointer_ = -1;
        if (!engine::isShown(object(), this)) return;
        const engine::UiRect r = engine::screenRect(object(), engine::screenSizeOf(world()));
        for (const auto& p : in.pointers())
            if (r.contains(p.position)) {
                pointer_ = p.id;
                // The stick's centre is where the pointer was picked up, so this frame still
                // reports zero.
                origin_ = p.position;
                return;
            }
        return;
    }
    if (radius <= 0) return;
    value_ = (held->position - origin_) / (radius * engine::uiScale(object(), engine::screenSizeOf(world())));
    if (const float len = glm::length(value_); len > 1) value_ /= len;
}

void TouchJoystick::release(InputModule& in) {
    value_ = {0, 0};
    pointer_ = -1;
    in.holdAxis(horizontalAxis, 0, source());
    in.holdAxis(verticalAxis, 0, source());
}

void TouchButton::describe(engine::Describe<TouchButton>& d) {
    d.field("axis", &TouchButton::axis)
        .field("value", &TouchButton::value)
        .field("key", &TouchButton::key)
        .field("hidden", &TouchButton::hidden);
}

void TouchButton::update(InputModule& in, float) {
    const bool now = pressedOn(*this, in);
    if (!axis.empty()) in.holdAxis(axis, now ? value : 0, source());
    // The key is sent only when the press changes, while the axis is written on every update.
    if (key != kKeyNone && now != pressed_) in.setKey(key, now);
    pressed_ = now;
}

void TouchButton::release(InputModule& in) {
    if (!axis.empty()) in.holdAxis(axis, 0, source());
    // Lifts the key only if this button has it down.
    if (pressed_ && key != kKeyNone) in.setKey(key, false);
    pressed_ = false;
}

void TouchPedal::describe(engine::Describe<TouchPedal>& d) {
    d.field("axis", &TouchPedal::axis)
        .field("value", &TouchPedal::value)
        .field("riseTime", &TouchPedal::riseTime)
        .field("hidden", &TouchPedal::hidden);
}

void TouchPedal::update(InputModule& in, float dt) {
    const float target = pressedOn(*this, in) ? value : 0;
    // With value 1 and riseTime 0.5 the level moves 2 per second, or 0.2 in a 0.1 s frame, both
    // rising and falling. Without a rise time the rate is so large that min and max land on the
    // target at once.
    const float rate = riseTime > 0 ? std::abs(value) / riseTime : 1e9f;
    level_ = level_ < target ? std::min(target, level_ + rate * dt) : std::max(target, level_ - rate * dt);
    if (!axis.empty()) in.holdAxis(axis, level_, source());
}

void TouchPedal::release(InputModule& in) {
    level_ = 0;
    if (!axis.empty()) in.holdAxis(axis, 0, source());
}

void registerInputTypes(engine::Registry& registry) {
    registry.add<TouchJoystick>("TouchJoystick");
    registry.add<TouchButton>("TouchButton");
    registry.add<TouchPedal>("TouchPedal");
}

}  // namespace input
