#pragma once
// What a level does to its scene objects, held as data: each per-level class lists which of its
// fields it switches on, switches off or hides, and the shared bases apply the lists in order.
#include <type_traits>
#include <vector>

#include "levels/level_actions.h"
#include "platform/engine_fwd.h"

namespace levels {

using ObjectRef = engine::Ref<engine::SceneObject>;

/// Hides a marker by disabling every renderer it carries; the object stays active.
void hideRenderer(const ObjectRef& object);

enum class Turn { Off, On, HideRenderer };

/// One step of a level's table: a scene-object field of `Owner` (or of a base it shares) and what
/// happens to it.
template <class Owner>
struct Switch {
    Switch(ObjectRef Owner::*o, Turn t) : object(o), turn(t) {}
    template <class Base>
    requires std::is_base_of_v<Base, Owner> Switch(const Switch<Base>& s) : object(s.object), turn(s.turn) {}

    ObjectRef Owner::*object;
    Turn turn;
};

template <class Owner>
using Switches = std::vector<Switch<Owner>>;

template <class Owner>
Switch<Owner> off(ObjectRef Owner::*object) {
    return {object, Turn::Off};
}
template <class Owner>
Switch<Owner> on(ObjectRef Owner::*object) {
    return {object, Turn::On};
}
template <class Owner>
Switch<Owner> hidden(ObjectRef Owner::*object) {
    return {object, Turn::HideRenderer};
}

void apply(const ObjectRef& object, Turn turn);

template <class Owner>
void apply(Owner& owner, const Switches<Owner>& switches) {
    for (const Switch<Owner>& s : switches) levels::apply(owner.*s.object, s.turn);
}

}  // namespace levels
