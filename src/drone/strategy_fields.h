#pragma once
// How a drone's strategies appear among its registered fields: each strategy it owns as an object of
// that strategy's own fields, each strategy in use as its class name.
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "drone/target_strategies.h"
#include "drone/travel_strategies.h"
#include "platform/engine_fwd.h"

/// The class name and the named fields of one strategy class.
template <class S>
struct StrategyFields;

template <>
struct StrategyFields<DroneTravelDirect> {
    static constexpr const char* name = "DroneTravelDirect";
    static constexpr auto fields = std::tuple<>();
};
template <>
struct StrategyFields<DroneTravelIncremental> {
    static constexpr const char* name = "DroneTravelIncremental";
    static constexpr auto fields = std::tuple<>();
};
template <>
struct StrategyFields<DroneTravelTurnThenMove> {
    static constexpr const char* name = "DroneTravelTurnThenMove";
    static constexpr auto fields = std::make_tuple(std::pair{"mvState", &DroneTravelTurnThenMove::mvState});
};
template <>
struct StrategyFields<DroneMotionNone> {
    static constexpr const char* name = "DroneMotionNone";
    static constexpr auto fields = std::tuple<>();
};
template <>
struct StrategyFields<DroneMotionSimple> {
    static constexpr const char* name = "DroneMotionSimple";
    static constexpr auto fields = std::make_tuple(std::pair{"thisDelta", &DroneMotionSimple::thisDelta},
                                                   std::pair{"incrSign", &DroneMotionSimple::incrSign});
};
template <>
struct StrategyFields<DroneMotionSinusoidal> {
    static constexpr const char* name = "DroneMotionSinusoidal";
    static constexpr auto fields =
        std::make_tuple(std::pair{"timeCounter", &DroneMotionSinusoidal::timeCounter},
                        std::pair{"thisDelta", &DroneMotionSinusoidal::thisDelta},
                        std::pair{"lastDelta", &DroneMotionSinusoidal::lastDelta},
                        std::pair{"maxRadians", &DroneMotionSinusoidal::maxRadians});
};
template <>
struct StrategyFields<DroneTargetDirect> {
    static constexpr const char* name = "DroneTargetDirect";
    static constexpr auto fields = std::tuple<>();
};
template <>
struct StrategyFields<DroneTargetWaypoint> {
    static constexpr const char* name = "DroneTargetWaypoint";
    static constexpr auto fields = std::tuple<>();
};
template <>
struct StrategyFields<DroneTargetConstrained> {
    static constexpr const char* name = "DroneTargetConstrained";
    static constexpr auto fields = std::tuple<>();
};

/// The class name of a strategy, or null for none.
const char* strategyName(const DroneTargetStrategy* s);
const char* strategyName(const DroneTravelStrategy* s);
const char* strategyName(const DroneMotionStrategy* s);

template <class S>
concept DroneStrategyClass = requires {
    StrategyFields<S>::fields;
};

template <class B>
concept DroneStrategyBase = std::is_same_v<B, DroneTargetStrategy> ||
    std::is_same_v<B, DroneTravelStrategy> || std::is_same_v<B, DroneMotionStrategy>;

/// Calls fn(name, member pointer) for each named field of the strategy class S, in order.
template <DroneStrategyClass S, class Fn>
void forEachStrategyField(Fn&& fn) {
    std::apply([&](const auto&... f) { (fn(f.first, f.second), ...); }, StrategyFields<S>::fields);
}

namespace engine {

/// An owned strategy: written as {"field": value, ...}; a scenario may set any of its fields.
template <DroneStrategyClass S>
struct FieldCodec<S> : PlainCodec {
    static constexpr const char* kKind = "strategy";
    static void read(const Json& j, S& out, LoadContext& ctx) {
        if (!json::isObject(j)) {
            ctx.fail(std::string("expected an object of ") + StrategyFields<S>::name + " fields");
            return;
        }
        json::forEachMember(j, [&](const std::string& key, const Json& value) {
            bool known = false;
            forEachStrategyField<S>([&](const char* name, auto member) {
                if (known || key != name) return;
                known = true;
                LoadContext::Scope scope(ctx, name);
                FieldCodec<std::remove_cvref_t<decltype(out.*member)>>::read(value, out.*member, ctx);
            });
            if (!known) ctx.fail(std::string(StrategyFields<S>::name) + " has no field '" + key + "'");
            return !ctx.failed();
        });
    }
    static void write(const S& s, Json& out) {
        json::setObject(out);
        forEachStrategyField<S>([&](const char* name, auto member) {
            FieldCodec<std::remove_cvref_t<decltype(s.*member)>>::write(s.*member, json::member(out, name));
        });
    }
};

/// A strategy in use: written as its class name. The drone alone chooses it, and a copy of a drone
/// holds none until its own first frame, never one of the original's strategies.
template <DroneStrategyBase B>
struct FieldCodec<B*> : PlainCodec {
    static constexpr const char* kKind = "strategy in use";
    static void read(const Json&, B*&, LoadContext& ctx) {
        ctx.fail("the drone chooses the strategy in use through its modes");
    }
    static void write(const B* s, Json& out) {
        const char* name = strategyName(s);
        if (name)
            json::setString(out, name);
        else
            json::setNull(out);
    }
    static void remap(B*& s, const Remap&) { s = nullptr; }
};

}  // namespace engine
