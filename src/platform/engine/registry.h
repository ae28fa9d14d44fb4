#pragma once
// The registry: every component type describes its fields, handlers and routines once, by name.
// Scene loading, button bindings, by-name calls, the scenario runner and the inspector all use it.
// This header only declares JSON; the field codecs and `Describe` are in describe.h, included where a
// type's describe() is defined or types are registered.
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

using Json = nlohmann::ordered_json;
class Registry;

/// One named value of an enumeration; declare `std::span<const EnumEntry> enumEntries(MyEnum*)`
/// next to an enum to make fields of that type readable by name.
struct EnumEntry {
    const char* name;
    int value;
};

/// An object and, when the selector named one, a component of it.
struct Target {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

/// Maps the originals of a cloned hierarchy to their copies.
struct Remap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

/// What a field reader needs from its surroundings: reference and asset lookup, and a place for errors.
class LoadContext {
  public:
    explicit LoadContext(const Registry& registry) : registry_(registry) {}
    virtual ~LoadContext() = default;

    /// The object a reference names (a path in a scene file, a selector in a scenario), or null.
    virtual SceneObject* resolveObject(std::string_view reference) = 0;
    virtual bool assetExists(std::string_view kind, std::string_view name) = 0;

    const Registry& registry() const { return registry_; }
    /// Records the first failure, at the current JSON path.
    void fail(std::string message);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& errorPath() const { return errorPath_; }

    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    const std::vector<std::string>& segments() const { return path_; }
    void setSegments(std::vector<std::string> segments) { path_ = std::move(segments); }
    std::string path() const;

    /// Pushes a JSON path segment for the lifetime of the scope.
    class Scope {
      public:
        Scope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.push(std::move(segment)); }
        ~Scope() { ctx_.pop(); }

      private:
        LoadContext& ctx_;
    };

  private:
    const Registry& registry_;
    std::vector<std::string> path_;
    bool failed_ = false;
    std::string error_;
    std::string errorPath_;
};

/// Reads and writes one C++ type of field value. Specialised below for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

/// `FieldCodec<T>` named from inside a codec that takes the JSON type `J`: the lookup waits until
/// JSON and the codecs are complete.
template <class T, class J>
using CodecOf = FieldCodec<std::conditional_t<std::is_same_v<J, J>, T, void>>;

/// The codecs of the engine's own field types are in describe.h. A codec declared in another header
/// takes the JSON type as a template parameter (`template <class J = Json>` on read and write), so
/// that header needs only the JSON declaration; JSON is complete where describe() is defined.
struct PlainCodec {
    template <class T>
    static void remap(T&, const Remap&) {}
    template <class T>
    static bool target(const T&, std::optional<std::size_t>, Target&) {
        return false;
    }
    static constexpr bool kReference = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { enumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

/// Name of a registered component type, for messages ("component" when unregistered).
std::string typeNameFor(const Registry& registry, std::type_index type);

/// A registered field: read from JSON, written to JSON, copied when an object is cloned.
struct FieldInfo {
    std::string name;
    std::string kind;
    bool isStatic = false;
    bool isReference = false;
    std::function<void(Component*, const Json&, LoadContext&)> read;
    std::function<Json(const Component*)> write;
    std::function<void(const Component&, Component&, const Remap&)> copy;
    /// For reference fields: the object or component held (element `index` of a list).
    std::function<bool(const Component*, std::optional<std::size_t>, Target&)> target;
};

/// The kind of the single argument a handler or routine takes.
enum class ArgKind { None, Int, Float, Double, Bool };

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<Json(Component&, double)> call;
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

    const TypeInfo* find(std::string_view name) const;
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
