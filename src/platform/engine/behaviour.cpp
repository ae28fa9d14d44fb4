/*
 * Passes a behaviour's routines and delayed calls to its world, which holds them. Each request
 * names the behaviour as owner, so stopping or cancelling concerns its own entries.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

void Behaviour::startRoutine(Routine routine, std::string name) {
    world().startRoutine(*this, std::move(routine), std::move(name));
}

bool Behaviour::startRoutine(std::string_view name, std::optional<double> arg) {
    const RoutineInfo* r = typeInfo() ? typeInfo()->routine(name) : nullptr;
    if (!r) {
        Log::error("routine: " + std::string(typeName()) + " has no routine '" + std::string(name) + "'");
        return false;
    }
    // A missing argument becomes 0. The result true means the name was found, even if the world
    // then declines to run the routine.
    world().startRoutine(*this, r->make(*this, arg.value_or(0.0)), std::string(name));
    return true;
}

void Behaviour::stopRoutine(std::string_view name) {
    world().stopRoutines(*this, name);
}
void Behaviour::stopAllRoutines() {
    // The empty name stands for all of this behaviour's routines.
    world().stopRoutines(*this, {});
}

void Behaviour::invoke(std::string_view name, float delay) {
    // The negative period marks a single call; invokeRepeating lets no period of 0 or less
    // through, so the two cannot be confused.
    world().scheduleCall(*this, name, delay, -1.0);
}

void Behaviour::invokeRepeating(std::string_view name, float delay, float period) {
    if (period <= 0) {
        Log::error("invoke: the period of '" + std::string(name) + "' must be above 0");
        return;
    }
    world().scheduleCall(*this, name, delay, period);
}

void Behaviour::cancelInvoke(std::string_view name) {
    world().cancelCalls(*this, name);
}
bool Behaviour::isInvoking(std::string_view name) const {
    return world().hasCalls(*this, name);
}

Time& Behaviour::time() const {
    return world().time();
}

}  // namespace engine
