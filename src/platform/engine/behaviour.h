#pragma once
// Behaviour: the base of the game's components, with the frame hooks, routines and scheduled calls.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Gui;
class Collider;
class Time;

/// A component of game code. Every hook is optional; a behaviour is live while it is enabled and its
/// object is active in the hierarchy. onCreate, onEnable, onDisable and onDestroy come from Component.
/// The per-frame hooks a behaviour type overrides; the world calls each hook only on those that do.
enum HookBits : unsigned {
    kHookPhysicsStep = 1,
    kHookFrame = 2,
    kHookAfterFrame = 4,
    kHookGui = 8,
    kAllHooks = 15
};

class Behaviour : public Component {
  public:
    /// Once, before its first onPhysicsStep/onFrame, at the next phase boundary after it became live.
    virtual void onFirstFrame() {}
    /// Every physics step while live.
    virtual void onPhysicsStep() {}
    /// Every frame while live.
    virtual void onFrame() {}
    /// Every frame after all onFrame calls, routines and tweens.
    virtual void onAfterFrame() {}
    /// In each immediate-mode GUI pass.
    virtual void onGui(Gui&) {}
    /// Trigger volume events, on both objects' live behaviours.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    /// Solid contact begins / ends.
    virtual void onContactBegin(Collider&) {}
    virtual void onContactEnd(Collider&) {}

    /// Runs `routine` at once up to its first wait; it ends with this object (destroyed or deactivated).
    /// `name` lets stopRoutine find it. Does nothing, with an error line, while the object is inactive.
    void startRoutine(Routine routine, std::string name = {});
    /// Starts a registered routine by name, with its number argument if it takes one.
    bool startRoutine(std::string_view name, std::optional<double> arg);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    /// Calls the registered handler `name` after `delay` seconds of scaled time.
    void invoke(std::string_view name, float delay);
    /// The same, then again every `period` seconds until cancelled or destroyed.
    void invokeRepeating(std::string_view name, float delay, float period);
    /// Cancels the scheduled calls of `name`, or all of this behaviour's when `name` is empty.
    void cancelInvoke(std::string_view name = {});
    bool isInvoking(std::string_view name = {}) const;

    /// The world's clock.
    Time& time() const;

    bool hasStarted() const { return started_; }

  private:
    friend class World;
    bool started_ = false;
    bool firstFrameQueued_ = false;
    bool installed_ = false;
    std::uint32_t slots_[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};  // places in the world's hook lists
    static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);
};

}  // namespace engine

namespace engine {

/// The hooks that T overrides, known at compile time from the members' types.
template <class T>
constexpr unsigned overriddenHooks() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>) m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Behaviour::*)()>) m |= kHookAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Behaviour::*)(Gui&)>) m |= kHookGui;
    return m;
}

}  // namespace engine
