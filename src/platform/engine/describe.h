/*
 * Turns typed C++ members and methods into uniform entries that can be used by name. Registry::add
 * builds a TypeInfo and hands it to the type's describe() through a Describe, and only then passes
 * it to insert(). A field's static type picks its FieldCodec at compile time, and the codec's
 * functions are wrapped in closures that take a plain Component, so later callers need not know
 * the type. Handlers and routines are wrapped likewise, with their optional argument carried as a
 * double. The readers shown here report faults through the LoadContext and leave the destination
 * as it was.
 */
#pragma once
// The field codecs (JSON in and out for every supported field type) and `Describe`, through which a
// type registers its fields, handlers and routines. Included where describe() is defined and where
// types are registered; everything else sees the registry without the codecs. JSON stays a
// declaration here too: the codecs read and write it through json_access.h, compiled once.
#include "platform/engine/gui.h"
#include "platform/engine/registry.h"
#include "platform/engine/world_static.h"

namespace engine {

// What the codecs below share, compiled once (field_codecs.cpp). Each reader records its fault in
// the context and returns false.
namespace codec {
/// A whole number within lo … hi.
bool readWhole(const Json& j, long double lo, long double hi, long double& out, LoadContext& ctx);
/// A finite number no larger than maxAbs either way.
bool readFinite(const Json& j, double maxAbs, double& out, LoadContext& ctx);
/// An array of n numbers within float range.
bool readFloats(const Json& j, int n, float* out, LoadContext& ctx);
void writeFloats(const float* v, int n, Json& out);
/// One of `entries`, by name or value.
bool readEnum(const Json& j, std::span<const EnumEntry> entries, int& out, LoadContext& ctx);
void writeEnum(std::span<const EnumEntry> entries, int value, Json& out);
/// An object's path (null: no object); `path` is what the JSON named.
bool readReference(const Json& j, SceneObject*& out, std::string& path, LoadContext& ctx);
/// "KIND:NAME" naming an asset that exists (null: none).
bool readAssetName(const Json& j, std::string_view kind, std::string& out, LoadContext& ctx);
void writeAssetName(std::string_view kind, const std::string& name, Json& out);
}  // namespace codec

template <>
struct FieldCodec<bool> : PlainCodec {
    static constexpr const char* kKind = "bool";
    static void read(const Json& j, bool& out, LoadContext& ctx);
    static void write(bool v, Json& out) { json::setBool(out, v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec {
    // Named by width alone: a 32-bit unsigned type is also "int", and its true range shows only in
    // the limits passed to readWhole.
    static constexpr const char* kKind = sizeof(T) > 4 ? "int64" : "int";
    static void read(const Json& j, T& out, LoadContext& ctx) {
        long double v = 0;
        // The range is checked before the narrowing cast. For an 8-bit unsigned field the limits
        // are 0 and 255, so 300 is a fault and the field keeps its value; a bare cast would have
        // stored 44.
        if (codec::readWhole(j, static_cast<long double>(std::numeric_limits<T>::min()),
                             static_cast<long double>(std::numeric_limits<T>::max()), v, ctx))
            out = static_cast<T>(v);
    }
    static void write(T v, Json& out) { json::setValue(out, v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec {
    static constexpr const char* kKind = sizeof(T) > 4 ? "double" : "float";
    static void read(const Json& j, T& out, LoadContext& ctx) {
        double v = 0;
        // The limit is that of T, not of double: 1e39 is a valid double but exceeds a float's
        // maximum of about 3.4e38, so a float field refuses it before the cast.
        if (codec::readFinite(j, static_cast<double>(std::numeric_limits<T>::max()), v, ctx))
            out = static_cast<T>(v);
    }
    static void write(T v, Json& out) { json::setValue(out, v); }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
    static constexpr const char* kKind = "string";
    static void read(const Json& j, std::string& out, LoadContext& ctx);
    static void write(const std::string& v, Json& out) { json::setString(out, v); }
};

// Shared by the vector types, which add just their kind. V needs no more than operator[] for
// indices 0 to N-1.
template <int N, class V>
struct VecCodec : PlainCodec {
    static void read(const Json& j, V& out, LoadContext& ctx) {
        float v[N];
        // The numbers land in a local array first, so an array of the wrong length cannot leave
        // `out` half overwritten.
        if (!codec::readFloats(j, N, v, ctx)) return;
        for (int i = 0; i < N; ++i) out[i] = v[i];
    }
    static void write(const V& v, Json& out) {
        float a[N];
        for (int i = 0; i < N; ++i) a[i] = v[i];
        codec::writeFloats(a, N, out);
    }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2, Vec2> {
    static constexpr const char* kKind = "vec2";
};
template <>
struct FieldCodec<Vec3> : VecCodec<3, Vec3> {
    static constexpr const char* kKind = "vec3";
};
template <>
struct FieldCodec<Vec4> : VecCodec<4, Vec4> {
    static constexpr const char* kKind = "vec4";
};

/// A GUI rectangle is written as [x, y, width, height].
template <>
struct FieldCodec<GuiRect> : PlainCodec {
    static constexpr const char* kKind = "rect";
    static void read(const Json& j, GuiRect& out, LoadContext& ctx);
    static void write(const GuiRect& r, Json& out);
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : PlainCodec {
    static constexpr const char* kKind = "rotation";
    static void read(const Json& j, Quat& out, LoadContext& ctx);
    static void write(const Quat& q, Json& out);
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCodec {
    static constexpr const char* kKind = "enum";
    // The null pointer serves to carry the type E: argument-dependent lookup then finds the
    // enumEntries overload in the enum's own namespace, with no enum value needed.
    static std::span<const EnumEntry> entries() { return enumEntries(static_cast<E*>(nullptr)); }
    static void read(const Json& j, E& out, LoadContext& ctx) {
        int v = 0;
        if (codec::readEnum(j, entries(), v, ctx)) out = static_cast<E>(v);
    }
    // Values pass through int in both directions, so the enumerators of a registered enum must fit
    // in an int.
    static void write(E v, Json& out) { codec::writeEnum(entries(), static_cast<int>(v), out); }
};

// Does not build on PlainCodec, because a reference needs its own remap and target. A component is
// written as the path of its owning object; which component is meant follows from T, not from the
// JSON.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kKind = std::is_same_v<T, SceneObject> ? "object" : "component";
    static constexpr bool kReference = true;
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        SceneObject* o = nullptr;
        std::string path;
        if (!codec::readReference(j, o, path, ctx)) return;
        // A successful read without an object means the JSON said null, which clears the
        // reference. A failed read has already returned above and leaves the old reference in
        // place.
        if (!o) {
            out.reset();
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<T>(o);
        } else {
            // The object exists but may lack the component the field's type asks for. That is a
            // fault naming both the path and the type, and `out` is not touched.
            T* c = o->getComponent<T>();
            if (!c) {
                ctx.fail("object '" + path + "' has no " + typeNameFor(ctx.registry(), typeid(T)));
                return;
            }
            out = Ref<T>(c);
        }
    }
    static void write(const Ref<T>& r, Json& out) {
        T* p = r.get();
        if (!p) return json::setNull(out);
        if constexpr (std::is_same_v<T, SceneObject>) {
            json::setString(out, p->path());
        } else {
            json::setString(out, p->object().path());
        }
    }
    // Runs on a reference that was just copied and still points at the source's target. If that
    // target has an entry in the map, the reference moves to its counterpart; otherwise it stays,
    // so a link to something outside the copied set remains shared.
    static void remap(Ref<T>& r, const Remap& m) {
        T* p = r.get();
        if (!p) return;
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto it = m.objects.find(p); it != m.objects.end()) r = Ref<T>(it->second);
        } else {
            // The map's values are cast down without a check, which relies on it pairing a
            // component with one of the same type.
            if (auto it = m.components.find(p); it != m.components.end())
                r = Ref<T>(static_cast<T*>(it->second));
        }
    }
    static bool target(const Ref<T>& r, std::optional<std::size_t> index, Target& out) {
        // An index makes sense for a list alone, so giving one for a single reference is refused.
        if (index) return false;
        T* p = r.get();
        // Success with `out` unwritten: the caller must pass in a Target that already means
        // nothing selected.
        if (!p) return true;  // an empty reference selects nothing
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Target{p, nullptr};
        } else {
            // Both halves are filled for a component, while an object reference leaves the
            // component half null.
            out = Target{&p->object(), p};
        }
        return true;
    }
};

/// A WorldStatic registers as the field it holds.
template <class V>
struct FieldCodec<WorldStatic<V>> {
    using Inner = FieldCodec<V>;
    // There is no remap here, so this codec fits the overload of field() for static members, which
    // sets up no copy. Passing such a field to fieldAt() would not compile.
    static constexpr const char* kKind = Inner::kKind;
    static constexpr bool kReference = Inner::kReference;
    static void read(const Json& j, WorldStatic<V>& out, LoadContext& ctx) {
        Inner::read(j, out.value(), ctx);
    }
    static void write(const WorldStatic<V>& v, Json& out) { Inner::write(v.value(), out); }
    static bool target(const WorldStatic<V>& v, std::optional<std::size_t> index, Target& out) {
        return Inner::target(v.value(), index, out);
    }
};

template <class A>
struct FieldCodec<A, std::enable_if_t<std::is_base_of_v<AssetRef, A>>> : PlainCodec {
    static constexpr const char* kKind = "asset";
    static void read(const Json& j, A& out, LoadContext& ctx) {
        std::string name;
        // Only the name is replaced; whatever else an A holds survives the read.
        if (codec::readAssetName(j, A::kKind, name, ctx)) out.name = std::move(name);
    }
    static void write(const A& a, Json& out) { codec::writeAssetName(A::kKind, a.name, out); }
};

/// Named values, written as a JSON object ({"Speed": 0, "Direction": 0}).
template <class V>
struct FieldCodec<std::map<std::string, V, std::less<>>> : PlainCodec {
    static constexpr const char* kKind = "map";
    static void read(const Json& j, std::map<std::string, V, std::less<>>& out, LoadContext& ctx) {
        if (!json::isObject(j)) {
            ctx.fail("expected an object");
            return;
        }
        // Built aside and swapped in at the end, so one bad value keeps the whole old map. It also
        // means the JSON replaces the map rather than merging into it: a key absent from the JSON
        // is gone afterwards.
        std::map<std::string, V, std::less<>> result;
        json::forEachMember(j, [&](const std::string& key, const Json& value) {
            LoadContext::Scope scope(ctx, key);
            V v{};
            FieldCodec<V>::read(value, v, ctx);
            // Tested before the store, since a failed read leaves `v` at its default and that must
            // not pass for a real value.
            if (ctx.failed()) return false;
            result[key] = std::move(v);
            return true;
        });
        if (!ctx.failed()) out = std::move(result);
    }
    static void write(const std::map<std::string, V, std::less<>>& m, Json& out) {
        json::setObject(out);
        for (const auto& [k, v] : m) FieldCodec<V>::write(v, json::member(out, k));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kKind = "list";
    static constexpr bool kReference = FieldCodec<T>::kReference;
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!json::isArray(j)) {
            ctx.fail("expected an array");
            return;
        }
        // Sized from the JSON up front, so T must be default constructible. As with the map, `out`
        // changes only once every element has been read.
        std::vector<T> result(json::size(j));
        for (std::size_t i = 0; i < result.size(); ++i) {
            LoadContext::Scope scope(ctx, std::to_string(i));
            T value{};
            FieldCodec<T>::read(json::at(j, i), value, ctx);
            if (ctx.failed()) return;
            result[i] = std::move(value);
        }
        out = std::move(result);
    }
    static void write(const std::vector<T>& v, Json& out) {
        json::setArray(out);
        for (const T& e : v) FieldCodec<T>::write(e, json::append(out));
    }
    static void remap(std::vector<T>& v, const Remap& m) {
        for (T& e : v) FieldCodec<T>::remap(e, m);
    }
    static bool target(const std::vector<T>& v, std::optional<std::size_t> index, Target& out) {
        // A list needs an index to say which element is meant. With three references, index 2
        // selects the last, while 3 or no index gives false. The element is then asked without an
        // index, so a list within a list selects nothing.
        if (!index || *index >= v.size()) return false;
        return FieldCodec<T>::target(v[*index], std::nullopt, out);
    }
};

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    // Tested first because is_integral also holds for bool, which would otherwise be classed as
    // Int. The type is decayed, so `const int&` counts as int. An enum matches no branch and stops
    // the build.
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, double>)
        return ArgKind::Double;
    else
        static_assert(sizeof(D) == 0, "handlers and routines take no argument or one number");
}

/// Filled by a type's `static void describe(Describe<T>&)`.
template <class T>
class Describe {
  public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    /// A field of the component (public or private, scene-configured or working state).
    template <class C, class M>
    requires std::is_base_of_v<C, T> Describe& field(std::string name, M C::*member) {
        // The lambda's `auto&` result follows the constness of the component, so one accessor
        // serves both reading into a field and writing it out.
        return fieldAt<C, M>(
            std::move(name), [member](auto& c) -> auto& { return c.*member; });
    }

    /// A field that `at(component)` reaches, const or not as the component is: one held among others,
    /// such as the slot of a field that a type registered from data names.
    template <class C, class M, class At>
    requires std::is_base_of_v<C, T> Describe& fieldAt(std::string name, At at) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kKind;
        f.isReference = Codec::kReference;
        // The cast from Component is unchecked: the caller must pass a component whose type is, or
        // derives from, C. The same holds for the other closures.
        f.read = [at](Component* c, const Json& j, LoadContext& ctx) {
            Codec::read(j, at(static_cast<C&>(*c)), ctx);
        };
        f.writeTo = [at](const Component* c, Json& out) { Codec::write(at(static_cast<const C&>(*c)), out); };
        f.copy = [at](const Component& src, Component& dst, const Remap& m) {
            M& d = at(static_cast<C&>(dst));
            d = at(static_cast<const C&>(src));
            // Must follow the assignment, as it works on the copied value. If the source refers to
            // X and X was copied to Y, the field first holds X and then Y.
            Codec::remap(d, m);
        };
        f.target = [at](const Component* c, std::optional<std::size_t> i, Target& out) {
            return Codec::target(at(static_cast<const C&>(*c)), i, out);
        };
        add(std::move(f));
        return *this;
    }

    /// A static field, shared by every instance (such as a type's `instance`).
    template <class M>
    Describe& field(std::string name, M* staticMember) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kKind;
        // The closures ignore their component argument, and `copy` stays unset because all
        // instances share the one value. The pointer is captured, so the static must live as long
        // as the entry is used.
        f.isStatic = true;
        f.isReference = Codec::kReference;
        f.read = [staticMember](Component*, const Json& j, LoadContext& ctx) {
            Codec::read(j, *staticMember, ctx);
        };
        f.writeTo = [staticMember](const Component*, Json& out) { Codec::write(*staticMember, out); };
        f.target = [staticMember](const Component*, std::optional<std::size_t> i, Target& out) {
            return Codec::target(*staticMember, i, out);
        };
        add(std::move(f));
        return *this;
    }

    /// An operation reachable by name: no argument or one number; a number it returns is kept.
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> Describe& handler(std::string name, R (C::*fn)(A...)) {
        return addHandler<C, R, A...>(std::move(name), [fn](C& c, auto... a) { return (c.*fn)(a...); });
    }
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> Describe& handler(std::string name, R (C::*fn)(A...) const) {
        // A const method has a different pointer type, so it needs its own overload; both end in
        // the same kind of entry.
        return addHandler<C, R, A...>(std::move(name), [fn](C& c, auto... a) { return (c.*fn)(a...); });
    }
    /// A message target by name (sendMessage); the same table as the handlers.
    template <class Fn>
    Describe& message(std::string name, Fn fn) {
        return handler(std::move(name), fn);
    }

    /// A routine that can be started by name.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> Describe& routine(std::string name, Routine (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "routines take no argument or one number");
        RoutineInfo r;
        r.name = std::move(name);
        if constexpr (sizeof...(A) == 1) {
            r.arg = argKindOf<A...>();
            // The number arrives as a double and is cast to the declared parameter type, so 3.7
            // reaches an int parameter as 3. The pack holds exactly one type here, and the
            // expansion yields one argument.
            r.make = [fn](Component& c, double a) {
                return (static_cast<C&>(c).*fn)(static_cast<std::decay_t<A>>(a)...);
            };
        } else {
            // Keeps the same signature as the one-argument form, so a caller can pass a number
            // regardless; it is ignored.
            r.make = [fn](Component& c, double) { return (static_cast<C&>(c).*fn)(); };
        }
        info_.routines.push_back(std::move(r));
        return *this;
    }

    /// Adds everything a base type describes.
    template <class B>
    requires std::is_base_of_v<B, T> Describe& inherit() {
        // Writes into the same TypeInfo, so order matters for fields and handlers: call this
        // before the type's own registrations if those are to replace inherited ones of the same
        // name. B must be a proper base, or describe() would call itself without end.
        Describe<B> base(info_);
        B::describe(base);
        return *this;
    }

  private:
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                // The later registration wins but takes over the earlier one's position. If a base
                // registers "a" and "b" and the derived type registers "a" again, the order stays
                // "a", "b".
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }

    template <class C, class R, class... A, class Call>
    Describe& addHandler(std::string name, Call call) {
        static_assert(sizeof...(A) <= 1, "handlers take no argument or one number");
        HandlerInfo h;
        h.name = std::move(name);
        if constexpr (sizeof...(A) == 1) h.arg = argKindOf<A...>();
        // The pack expands to no argument or one, so a handler without parameters drops `a`. An
        // arithmetic result comes back as a double (true becomes 1.0); void and other result types
        // give nullopt.
        h.call = [call](Component& c, double a) -> std::optional<double> {
            C& self = static_cast<C&>(c);
            if constexpr (std::is_void_v<R>) {
                call(self, static_cast<std::decay_t<A>>(a)...);
                return std::nullopt;
            } else if constexpr (std::is_arithmetic_v<R>) {
                return static_cast<double>(call(self, static_cast<std::decay_t<A>>(a)...));
            } else {
                (void)call(self, static_cast<std::decay_t<A>>(a)...);
                return std::nullopt;
            }
        };
        for (auto& existing : info_.handlers)
            if (existing.name == h.name) {
                existing = std::move(h);
                return *this;
            }
        info_.handlers.push_back(std::move(h));
        return *this;
    }

    // Owned by the caller and filled in directly as the calls are made, so no closing step is
    // needed.
    TypeInfo& info_;
};

// Holds only if describe accepts a Describe of T itself. A derived type that merely inherits a
// describe(Describe<Base>&) does not qualify and gets none of the base's fields; it needs its own
// describe that calls inherit().
template <class T>
concept Describable = requires(Describe<T>& d) {
    T::describe(d);
};

template <class T>
TypeInfo& Registry::add(std::string name) {
    // An abstract type, or one without a default constructor, is still registered with its fields
    // and handlers, but with no factory.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return add<T>(std::move(name), [] { return makePooled<T>(); });
    else
        return add<T>(std::move(name), nullptr);
}

template <class T>
TypeInfo& Registry::add(std::string name, std::function<std::shared_ptr<T>()> make) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_base_of_v<Behaviour, T>) info->hooks = overriddenHooks<T>();
    // Without a factory, `create` stays empty, so it has to be tested before it is called. The
    // wrapper turns the typed pointer into a Component pointer that shares ownership.
    if (make) info->create = [make] { return std::static_pointer_cast<Component>(make()); };
    if constexpr (Describable<T>) {
        Describe<T> d(*info);
        T::describe(d);
    }
    // Ownership is handed over last, when the name, type, hooks and description are all in place.
    return insert(std::move(info));
}

}  // namespace engine
