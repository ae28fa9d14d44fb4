#pragma once
// Behaviour: the base of the game's components, with the frame hooks, routines and scheduled calls.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Gui;
class Collider;
class Time;

/// A component of game code. Every hook is optional; a behaviour is live while it is enabled and its
/// object is active in the hierarchy. onCreate, onEnable, onDisable and onDestroy come from Component.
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
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the world's behaviour list
};

}  // namespace engine
