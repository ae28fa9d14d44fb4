#pragma once
// What a field codec is made of: the JSON declaration and its operations, the load context through
// which a reader resolves references and reports faults, and the codec template itself. Headers that
// declare a codec for their own type (ads, downloads, callbacks, the drone's strategies) need no more.
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/json_access.h"

namespace engine {

class Registry;
class SceneObject;
class Component;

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

/// Reads and writes one C++ type of field value: `static void read(const Json&, T&, LoadContext&)` and
/// `static void write(const T&, Json& out)`, through the operations of json_access.h. The engine's own
/// are in describe.h; a type's own codec stands beside the type.
template <class T, class Enable = void>
struct FieldCodec;

/// `FieldCodec<T>` named from inside a codec template `Owner` in a header that comes before
/// describe.h: the lookup waits until the codec is used, where the engine's codecs are declared.
template <class T, class Owner>
using CodecOf = FieldCodec<std::conditional_t<std::is_same_v<Owner, Owner>, T, void>>;

/// What every codec without references has: nothing to redirect in a copy, nothing to select.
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

}  // namespace engine
