#pragma once
// Input: named axes and key queries, fed by the keyboard and gamepad back ends of a window, the
// on-screen touch controls and the scenario runner. Behaviours read it through their world.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace input {

/// Engine key codes: ASCII for letters (lower case), digits and space; named keys above 255.
enum Key : int {
    kKeyNone = 0,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKey0 = '0',
    kKey9 = '9',
    kKeyA = 'a',
    kKeyZ = 'z',
    kKeyUpArrow = 273,
    kKeyDownArrow = 274,
    kKeyRightArrow = 275,
    kKeyLeftArrow = 276,
    kKeyF11 = 292,
    kKeyRightShift = 303,
    kKeyLeftShift = 304,
    kKeyRightControl = 305,
    kKeyLeftControl = 306,
    kKeyRightAlt = 307,
    kKeyLeftAlt = 308,
    /// The mouse buttons, held like keys.
    kKeyMouseLeft = 323,
    kKeyMouseRight = 324,
};
/// The code of a letter or digit key, upper or lower case ('W' and 'w' give the same key).
constexpr int keyOf(char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

/// The gamepad's analogue inputs (-1..1; the triggers 0..1) and buttons.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, kCount };
enum class PadButton {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    DPadUp,
    DPadRight,
    DPadDown,
    DPadLeft,
    kCount
};

/// An axis made from two keys (-1 while `negative` is held, +1 while `positive`, 0 with both).
struct KeyAxis {
    std::string axis;
    int negative;
    int positive;
};
/// An axis read from a gamepad input, scaled (use -1 to flip it).
struct PadAxisMapping {
    std::string axis;
    PadAxis input;
    float scale = 1;
};

/// The engine module holding input state. Back ends write into it between frames; at the start of
/// every frame it settles what is held and what went down this frame.
class TouchControl;

class InputModule : public engine::EngineModule {
  public:
    explicit InputModule(engine::World& world);

    void beginFrame() override;

    // Reading (what behaviours use).
    /// The axis value: the strongest of the keyboard, gamepad, touch controls and held values.
    float axis(std::string_view name) const;
    /// The keyboard's part of the axis alone (-1, 0 or 1).
    float keyAxis(std::string_view name) const;
    /// Whether the key is held this frame.
    bool keyHeld(int code) const;
    /// Whether the key went down since the previous frame (true for exactly one frame). F11 and
    /// Alt+Enter are the player's, not the game's: they toggle fullscreen (the settings' value, which the
    /// window follows), and that Enter presses nothing.
    bool keyDown(int code) const;
    /// Whether the key was released since the previous frame.
    bool keyUp(int code) const;
    /// Whether the gamepad button went down since the previous frame.
    bool padButtonDown(PadButton b) const;

    /// While anything suspends it (a full-screen ad), the game gets no input: keys, buttons, axes and
    /// pointers read as released. A key or pointer pressed or held meanwhile stays released for the
    /// game until it is let go, so the press that closes an overlay does nothing below it.
    void suspend(const void* by, bool on);
    bool suspended() const { return !suspendedBy_.empty(); }
    /// What went down this frame whether or not the input is suspended: for the overlay itself.
    bool overlayKeyDown(int code) const;
    bool overlayPadButtonDown(PadButton b) const;

    // Writing (what back ends use).
    /// Keyboard state from a window, or a key press from a scenario; applied at the next frame start.
    void setKey(int code, bool down);
    /// Holds an axis at `value` from `source` ("scenario", a touch control) until changed; 0 lets go.
    void holdAxis(std::string_view name, float value, std::string_view source = "scenario");
    void setPadAxis(PadAxis a, float value);
    void setPadButton(PadButton b, bool down);
    /// Pointer (touch or mouse) state in canvas pixels, for the on-screen controls.
    void setPointer(int id, bool down, engine::Vec2 position);

    /// The mappings; scenes' own car axis names can be added here.
    std::vector<KeyAxis>& keyAxes() { return keyAxes_; }
    std::vector<PadAxisMapping>& padAxes() { return padAxes_; }
    /// Gamepad buttons act as these keys.
    std::array<int, static_cast<int>(PadButton::kCount)>& padButtonKeys() { return padButtonKeys_; }

    struct Pointer {
        int id;
        engine::Vec2 position;
    };
    /// Pointers held down this frame.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    /// The mouse cursor in canvas pixels, held or not (where it was last seen).
    void setCursor(engine::Vec2 position) { cursor_ = position; }
    engine::Vec2 cursor() const { return cursor_; }
    /// The gamepad as last sampled.
    float padAxis(PadAxis a) const { return suspended() ? 0 : pad_[static_cast<int>(a)]; }
    bool padButton(PadButton b) const;

    /// Whether the on-screen touch controls are hidden: the keyboard or a pad hides them, and a touch
    /// (a press of the mouse as a finger) on one of them shows them again; hidden, they still answer
    /// that touch. Each control's `hidden` follows it.
    bool touchControlsHidden() const { return touchHidden_; }

    /// The on-screen controls register while live, so a frame visits them and nothing else.
    void addControl(TouchControl& c) { controls_.push_back(&c); }
    void removeControl(TouchControl& c) { std::erase(controls_, &c); }

  private:
    /// Keys or the pad in use this frame, or a new touch on an on-screen control: hides or shows them.
    void followTouchUse(const std::vector<int>& pressedBefore);
    /// Keys the game does not see: pressed or held while suspended, until released.
    bool swallowed(int code) const;
    void settleSwallowed();
    void toggleFullscreenKeys();

    engine::World& world_;
    std::vector<const void*> suspendedBy_;
    /// Swallowed keys; true once their release has been settled (they go at the next frame).
    std::map<int, bool> swallowed_;
    std::vector<int> swallowedPointers_;
    std::array<bool, static_cast<int>(PadButton::kCount)> padPressedSince_{};
    std::array<bool, static_cast<int>(PadButton::kCount)> padDown_{};
    std::map<int, bool> pendingKeys_;
    std::map<int, bool> pressedSince_;  // went down between frames, even if already released
    std::map<int, bool> held_, down_, up_;
    std::map<std::string, std::map<std::string, float>, std::less<>> holds_;
    std::array<float, static_cast<int>(PadAxis::kCount)> pad_{};
    std::array<bool, static_cast<int>(PadButton::kCount)> padButtons_{};
    std::array<int, static_cast<int>(PadButton::kCount)> padButtonKeys_{};
    std::vector<KeyAxis> keyAxes_;
    std::vector<PadAxisMapping> padAxes_;
    std::map<int, engine::Vec2> pendingPointers_;
    std::vector<Pointer> pointers_;
    engine::Vec2 cursor_{0, 0};
    std::vector<TouchControl*> controls_;
    bool touchHidden_ = false;
};

/// The input of a world (null without the module).
InputModule* inputOf(engine::World& world);
/// Shorthands for behaviours: 0 / false when the world has no input module.
float axis(engine::World& world, std::string_view name);
bool keyHeld(engine::World& world, int code);
bool keyDown(engine::World& world, int code);

/// The base of the on-screen controls: each reads the frame's pointers while live.
class TouchControl : public engine::Component {
  public:
    /// Not drawn: set by the input module while keys or a pad are in use (it still answers a touch).
    bool hidden = false;

    /// Reads the pointers and writes the control's axes and keys; `dt` is the unscaled frame time.
    virtual void update(InputModule& in, float dt) = 0;

  protected:
    void onEnable() override;
    void onDisable() override;
    /// Lets go of what the control holds.
    virtual void release(InputModule& in) = 0;
    /// The name its axis holds go under.
    const std::string& source() const { return source_; }

  private:
    std::string source_;
};

/// An on-screen stick: while a pointer that went down on it is held, writes the pointer's offset from
/// the centre (over `radius` layout units, clamped to the unit circle) to `horizontalAxis` and
/// `verticalAxis`. A `floating` stick centres where the pointer went down, so its rectangle can be a
/// whole side of the screen.
class TouchJoystick : public TouchControl {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 100;
    bool floating = false;
    static void describe(engine::Describe<TouchJoystick>& d);
    /// The current deflection.
    engine::Vec2 value() const { return value_; }
    void update(InputModule& in, float dt) override;
    /// The floating stick's centre while a pointer holds it.
    bool held() const { return pointer_ >= 0; }
    engine::Vec2 origin() const { return origin_; }

  protected:
    void release(InputModule& in) override;

  private:
    void updateFloating(InputModule& in);
    engine::Vec2 value_{0, 0};
    int pointer_ = -1;
    engine::Vec2 origin_{0, 0};
};

/// An on-screen button: holds `axis` at `value` and `key` down while pressed.
class TouchButton : public TouchControl {
  public:
    std::string axis;
    float value = 1;
    int key = 0;
    static void describe(engine::Describe<TouchButton>& d);
    bool pressed() const { return pressed_; }
    /// The input it gives now: `value` while pressed, else 0.
    float input() const { return pressed_ ? value : 0; }
    void update(InputModule& in, float dt) override;

  protected:
    void release(InputModule& in) override;

  private:
    bool pressed_ = false;
};

/// An on-screen pedal: like a button, but the axis rises to `value` over `riseTime` seconds while
/// pressed and falls back as fast when let go.
class TouchPedal : public TouchControl {
  public:
    std::string axis = "Vertical";
    float value = 1;
    float riseTime = 0.2f;
    static void describe(engine::Describe<TouchPedal>& d);
    float input() const { return level_; }
    void update(InputModule& in, float dt) override;

  protected:
    void release(InputModule& in) override;

  private:
    float level_ = 0;
};

/// Registers the touch controls.
void registerInputTypes(engine::Registry& registry);

}  // namespace input
