#pragma once
// The registry: every component type describes its fields, handlers and routines once, by name.
// Scene loading, button bindings, by-name calls, the scenario runner and the inspector all use it.
// This header only declares JSON; the field codecs and `Describe` are in describe.h, included where a
// type's describe() is defined or types are registered, and JSON itself is read and written in
// json_access.cpp alone.
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

/// A registered field: read from JSON, written to JSON, copied when an object is cloned.
struct FieldInfo {
    std::string name;
    std::string kind;
    bool isStatic = false;
    bool isReference = false;
    std::function<void(Component*, const Json&, LoadContext&)> read;
    std::function<void(const Component*, Json& out)> writeTo;
    /// The field's value as JSON (where JSON is complete: the scenario runner, the inspector, tests).
    Json write(const Component* owner) const;
    std::function<void(const Component&, Component&, const Remap&)> copy;
    /// For reference fields: the object or component held (element `index` of a list).
    std::function<bool(const Component*, std::optional<std::size_t>, Target&)> target;
};

/// The kind of the single argument a handler or routine takes.
enum class ArgKind { None, Int, Float, Double, Bool };

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// Calls the handler; a number it returns comes back.
    std::function<std::optional<double>(Component&, double)> call;
};

struct RoutineInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<Routine(Component&, double)> make;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<RoutineInfo> routines;
    /// For behaviours: the per-frame hooks the type overrides (HookBits).
    unsigned hooks = kAllHooks;

    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
};

/// Filled by a type's `static void describe(Describe<T>&)`; defined in describe.h, with the codecs.
template <class T>
class Describe;

/// Every component type the game and the engine know by name.
class Registry {
  public:
    /// Registers T under `name` ("GameManager", "Level_3.PArking"); runs T::describe when it has one.
    template <class T>
    TypeInfo& add(std::string name);
    /// The same, each component made by `make`: one class serving several names, each made with its
    /// own settings (the returned description takes what those settings name). A component made
    /// from a description knows it as its type, whichever of the names it was made under.
    template <class T>
    TypeInfo& add(std::string name, std::function<std::shared_ptr<T>()> make);

    const TypeInfo* find(std::string_view name) const;
    /// The first description registered for the C++ type.
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* of() const {
        return find(typeid(T));
    }
    /// Every type, in registration order.
    std::vector<const TypeInfo*> types() const;

  private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
