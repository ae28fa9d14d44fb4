// The window's keys and gamepad as the input package reads them.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>

#include "platform/window/window_input.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Letter keys arrive as GLFW's upper-case codes and must come out as lower-case characters, so 87
// for W becomes 119. F1 and the unknown key stand for keys without an engine code, which give
// kKeyNone.
TEST(WindowInput, KeysBecomeEngineCodes) {
    const struct {
        int window;
        int engine;
    } cases[] = {
        {GLFW_KEY_W, 'w'},
        {GLFW_KEY_A, 'a'},
        {GLFW_KEY_Z, 'z'},
        {GLFW_KEY_0, '0'},
        {GLFW_KEY_9, '9'},
        {GLFW_KEY_SPACE, input::kKeySpace},
        {GLFW_KEY_ESCAPE, input::kKeyEscape},
        {GLFW_KEY_ENTER, input::kKeyReturn},
        {GLFW_KEY_UP, input::kKeyUpArrow},
        {GLFW_KEY_DOWN, input::kKeyDownArrow},
        {GLFW_KEY_LEFT, input::kKeyLeftArrow},
        {GLFW_KEY_RIGHT, input::kKeyRightArrow},
        {GLFW_KEY_LEFT_SHIFT, input::kKeyLeftShift},
        {GLFW_KEY_RIGHT_CONTROL, input::kKeyRightControl},
        {GLFW_KEY_LEFT_ALT, input::kKeyLeftAlt},
        {GLFW_KEY_RIGHT_ALT, input::kKeyRightAlt},
        {GLFW_KEY_F11, input::kKeyF11},
        {GLFW_KEY_F1, input::kKeyNone},
        {GLFW_KEY_UNKNOWN, input::kKeyNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input::keyFromWindow(c.window), c.engine) << "window key " << c.window;
}

TEST(WindowInput, GamepadSticksPointUpAndTriggersStartAtZero) {
    TestWorld w;
    auto* in = input::inputOf(w.world());
    ASSERT_NE(in, nullptr);
    engine::GamepadState pad;
    pad.connected = true;
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.5f;
    // GLFW reports a stick pushed forward as negative, so the sign is turned and Vertical reads
    // 0.8.
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.8f;  // pushed forward
    // GLFW triggers run from -1 at rest to 1 when fully pressed. Mapped to 0..1, the left one
    // gives 0 and the right one, at 0.0, gives (0 + 1) / 2 = 0.5.
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.0f;  // half pressed
    pad.buttons[GLFW_GAMEPAD_BUTTON_A] = true;
    input::applyGamepad(*in, pad);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0.8f);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0.5f);
    EXPECT_TRUE(in->keyDown(in->padButtonKeys()[static_cast<int>(input::PadButton::South)]));

    // A pad that goes away lets go of everything.
    input::applyGamepad(*in, engine::GamepadState{});
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0.0f);
    EXPECT_FALSE(in->keyHeld(in->padButtonKeys()[static_cast<int>(input::PadButton::South)]));
}

TEST(WindowInput, TouchControlsFollowTheScreenSize) {
    TestWorld w;
    ASSERT_TRUE(
        w.loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gas", "components": [
          {"type": "LayoutRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 100]},
          {"type": "TouchButton", "axis": "Throttle", "value": 1}]}]}]})"));
    auto* in = input::inputOf(w.world());
    // On a 1920×1080 window the button sits in that window's bottom-right corner.
    w->app().setScreenSize(1920, 1080);
    // The button is 100 by 100 and anchored to the bottom-right corner, so here it spans x 1820 to
    // 1920 and y 0 to 100, with this point at its centre.
    in->setPointer(0, true, {1870, 50});
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1.0f);
    // The pointer stays pressed and only moves. The spot is the centre of the 1180 to 1280 span,
    // so a layout still using the old width would keep Throttle at 1.
    in->setPointer(0, true, {1230, 50});  // where it would be on the 1280-wide headless screen
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0.0f);
}

TEST(WindowInput, EveryConnectedPadDrivesAndTheDPadIsItsOwn) {
    TestWorld w;
    auto* in = input::inputOf(w.world());
    engine::GamepadState pads[3];
    pads[0].connected = true;
    // The merged axis takes the stronger push of the connected pads: -0.2 and 0.7 give 0.7, where
    // adding them would give 0.5.
    pads[0].axes[GLFW_GAMEPAD_AXIS_LEFT_X] = -0.2f;
    pads[0].axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = pads[0].axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    pads[1].axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 1.0f;  // not connected: ignored
    pads[2].connected = true;
    pads[2].axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.7f;
    pads[2].axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    pads[2].axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
    pads[2].buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN] = true;
    input::applyGamepad(*in, engine::mergeGamepads(pads, 3));
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1.0f);
    EXPECT_TRUE(in->padButtonDown(input::PadButton::DPadDown));
    // The D-pad drives nothing: it holds no key and no axis.
    EXPECT_EQ(in->padButtonKeys()[static_cast<int>(input::PadButton::DPadDown)], input::kKeyNone);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0.0f);
    // The pad state is not applied again, so the button counts as held. On this second frame
    // padButtonDown has ended while padButton stays true.
    w.frames(1);
    EXPECT_FALSE(in->padButtonDown(input::PadButton::DPadDown));
    EXPECT_TRUE(in->padButton(input::PadButton::DPadDown));
    EXPECT_FALSE(engine::mergeGamepads(pads + 1, 1).connected);
}

TEST(WindowInput, ThePlayersPadMappingsLiveInTheConfigFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string restore = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(input::gamepadMappingsFile(), "/tmp/cfg/mission120/gamecontrollerdb.txt");
    unsetenv("XDG_CONFIG_HOME");
    // HOME keeps its value if it has one; otherwise it gets a stand-by path, so the getenv below
    // cannot return null.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/player", 1);
    EXPECT_EQ(input::gamepadMappingsFile(),
              std::string(std::getenv("HOME")) + "/.config/mission120/gamecontrollerdb.txt");
    // If the variable was not set at the start, the unsetenv above has already put that back.
    if (saved) setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}

TEST(WindowInput, NothingReachesTheGameWhileSuspendedAndAPressMadeThenStaysTheOverlays) {
    TestWorld w;
    auto* in = input::inputOf(w.world());
    in->setKey('w', true);
    w.frames(1);
    ASSERT_TRUE(in->keyHeld('w'));
    // Only the address matters: the same pointer is passed to suspend and to resume.
    const int overlay = 0;
    in->suspend(&overlay, true);
    in->setKey(input::kKeyMouseLeft, true);
    in->setPointer(0, true, {100, 100});
    in->holdAxis("Throttle", 1);
    w.frames(1);
    EXPECT_FALSE(in->keyHeld('w'));
    EXPECT_FALSE(in->keyDown(input::kKeyMouseLeft));
    EXPECT_TRUE(in->overlayKeyDown(input::kKeyMouseLeft));
    EXPECT_TRUE(in->pointers().empty());
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0.0f);
    // The overlay goes on the press's release (a click on its close button): the release and the
    // held W stay away from the game until they are let go and pressed again.
    in->suspend(&overlay, false);
    // The release comes after the resume but belongs to a press made during the suspension, so the
    // game must see neither a keyDown nor a keyUp for it.
    in->setKey(input::kKeyMouseLeft, false);
    in->setPointer(0, false, {100, 100});
    w.frames(1);
    EXPECT_FALSE(in->keyDown(input::kKeyMouseLeft));
    EXPECT_FALSE(in->keyUp(input::kKeyMouseLeft));
    EXPECT_FALSE(in->keyHeld('w'));
    // The axis is treated differently from the keys: a hold begun while suspended takes effect
    // once input resumes.
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1.0f);
    in->setKey('w', false);
    // Frames must run with W up before it is pressed again, so that the next press counts as a new
    // one.
    w.frames(2);
    in->setKey('w', true);
    in->setKey(input::kKeyMouseLeft, true);
    w.frames(1);
    EXPECT_TRUE(in->keyHeld('w'));
    EXPECT_TRUE(in->keyDown(input::kKeyMouseLeft));
}

}  // namespace
