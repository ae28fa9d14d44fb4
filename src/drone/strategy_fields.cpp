#include "drone/strategy_fields.h"

namespace {

// The first of the classes S... that `s` is, by its registered name.
template <class... S, class B>
const char* nameOf(const B* s) {
    const char* name = nullptr;
    ((name = name ? name : (dynamic_cast<const S*>(s) ? StrategyFields<S>::name : nullptr)), ...);
    return name;
}

}  // namespace

const char* strategyName(const DroneTargetStrategy* s) {
    return nameOf<DroneTargetDirect, DroneTargetWaypoint, DroneTargetConstrained>(s);
}

const char* strategyName(const DroneTravelStrategy* s) {
    return nameOf<DroneTravelDirect, DroneTravelTurnThenMove, DroneTravelIncremental>(s);
}

const char* strategyName(const DroneMotionStrategy* s) {
    return nameOf<DroneMotionSinusoidal, DroneMotionSimple, DroneMotionNone>(s);
}
