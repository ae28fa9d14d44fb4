#pragma once
// A scene-wired event handler (a button's clicks, a death, a zone entered) and its field codec.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace engine {

class World;

/// One scene-bound click handler: `handler` on a behaviour of the object `target`, with no argument or
/// one whole number.
struct ButtonBinding {
    Ref<SceneObject> target;
    std::string handler;
    std::optional<int> arg;
};

/// Calls each binding's handler in order (a scene-wired event: a button's clicks, a death); bindings
/// whose target is gone are skipped. The list is copied first, so a handler may change it.
void invokeBindings(World& world, const std::vector<ButtonBinding>& bindings);

/// Reads {"target": "Path/To/Object", "handler": "name", "arg": 3}: the target must resolve and one of
/// its behaviours must have the handler, taking an argument exactly when "arg" is given.
template <>
struct FieldCodec<ButtonBinding> {
    static constexpr const char* kKind = "button binding";
    static constexpr bool kReference = true;
    static void read(const Json& j, ButtonBinding& out, LoadContext& ctx);
    static void write(const ButtonBinding& b, Json& out);
    static void remap(ButtonBinding& b, const Remap& m);
    static bool target(const ButtonBinding& b, std::optional<std::size_t> index, Target& out);
};

}  // namespace engine
