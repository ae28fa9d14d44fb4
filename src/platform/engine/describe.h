#pragma once
// The field codecs (JSON in and out for every supported field type) and `Describe`, through which a
// type registers its fields, handlers and routines. Included where describe() is defined and where
// types are registered; everything else sees the registry without JSON.
#include <nlohmann/json.hpp>

#include "platform/engine/gui.h"
#include "platform/engine/registry.h"
#include "platform/engine/world_static.h"

namespace engine {

template <>
struct FieldCodec<bool> : PlainCodec {
    static constexpr const char* kKind = "bool";
    static void read(const Json& j, bool& out, LoadContext& ctx);
    static Json write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec {
    static constexpr const char* kKind = sizeof(T) > 4 ? "int64" : "int";
    static void read(const Json& j, T& out, LoadContext& ctx) {
        long double v = 0;
        if (j.is_number_unsigned())
            v = static_cast<long double>(j.get<unsigned long long>());
        else if (j.is_number_integer())
            v = static_cast<long double>(j.get<long long>());
        else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())
            v = j.get<double>();
        else {
            ctx.fail("expected a whole number");
            return;
        }
        if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
            v > static_cast<long double>(std::numeric_limits<T>::max())) {
            ctx.fail("number out of range");
            return;
        }
        out = static_cast<T>(v);
    }
    static Json write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec {
    static constexpr const char* kKind = sizeof(T) > 4 ? "double" : "float";
    static void read(const Json& j, T& out, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.fail("expected a number");
            return;
        }
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.fail("number out of range");
            return;
        }
        out = static_cast<T>(v);
    }
    static Json write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
    static constexpr const char* kKind = "string";
    static void read(const Json& j, std::string& out, LoadContext& ctx);
    static Json write(const std::string& v) { return v; }
};

template <int N, class V>
struct VecCodec : PlainCodec {
    static void read(const Json& j, V& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.fail("expected an array of " + std::to_string(N) + " numbers");
            return;
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) {
                ctx.fail("expected an array of " + std::to_string(N) + " numbers");
                return;
            }
            const double v = j[i].template get<double>();
            if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                ctx.fail("number out of range");
                return;
            }
            out[i] = static_cast<float>(v);
        }
    }
    static Json write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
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
    static void read(const Json& j, GuiRect& out, LoadContext& ctx) {
        Vec4 v;
        FieldCodec<Vec4>::read(j, v, ctx);
        if (!ctx.failed()) out = GuiRect{v[0], v[1], v[2], v[3]};
    }
    static Json write(const GuiRect& r) { return FieldCodec<Vec4>::write(Vec4(r.x, r.y, r.width, r.height)); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : PlainCodec {
    static constexpr const char* kKind = "rotation";
    static void read(const Json& j, Quat& out, LoadContext& ctx) {
        Vec3 e;
        FieldCodec<Vec3>::read(j, e, ctx);
        if (!ctx.failed()) out = math::fromEuler(e);
    }
    static Json write(const Quat& q) { return FieldCodec<Vec3>::write(math::toEuler(q)); }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCodec {
    static constexpr const char* kKind = "enum";
    static std::span<const EnumEntry> entries() { return enumEntries(static_cast<E*>(nullptr)); }
    static void read(const Json& j, E& out, LoadContext& ctx) {
        for (const EnumEntry& e : entries()) {
            if ((j.is_string() && j.get<std::string>() == e.name) ||
                (j.is_number_integer() && j.get<long long>() == e.value)) {
                out = static_cast<E>(e.value);
                return;
            }
        }
        std::string names;
        for (const EnumEntry& e : entries()) names += (names.empty() ? "" : ", ") + std::string(e.name);
        ctx.fail("expected one of " + names);
    }
    static Json write(E v) {
        for (const EnumEntry& e : entries())
            if (e.value == static_cast<int>(v)) return e.name;
        return static_cast<int>(v);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kKind = std::is_same_v<T, SceneObject> ? "object" : "component";
    static constexpr bool kReference = true;
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.fail("expected the path of an object");
            return;
        }
        const std::string path = j.get<std::string>();
        SceneObject* o = ctx.resolveObject(path);
        if (!o) {
            ctx.fail("reference '" + path + "' does not resolve");
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<T>(o);
        } else {
            T* c = o->getComponent<T>();
            if (!c) {
                ctx.fail("object '" + path + "' has no " + typeNameFor(ctx.registry(), typeid(T)));
                return;
            }
            out = Ref<T>(c);
        }
    }
    static Json write(const Ref<T>& r) {
        T* p = r.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return p->path();
        } else {
            return p->object().path();
        }
    }
    static void remap(Ref<T>& r, const Remap& m) {
        T* p = r.get();
        if (!p) return;
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto it = m.objects.find(p); it != m.objects.end()) r = Ref<T>(it->second);
        } else {
            if (auto it = m.components.find(p); it != m.components.end())
                r = Ref<T>(static_cast<T*>(it->second));
        }
    }
    static bool target(const Ref<T>& r, std::optional<std::size_t> index, Target& out) {
        if (index) return false;
        T* p = r.get();
        if (!p) return true;  // an empty reference selects nothing
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Target{p, nullptr};
        } else {
            out = Target{&p->object(), p};
        }
        return true;
    }
};

/// A WorldStatic registers as the field it holds.
template <class V>
struct FieldCodec<WorldStatic<V>> {
    using Inner = FieldCodec<V>;
    static constexpr const char* kKind = Inner::kKind;
    static constexpr bool kReference = Inner::kReference;
    static void read(const Json& j, WorldStatic<V>& out, LoadContext& ctx) {
        Inner::read(j, out.value(), ctx);
    }
    static Json write(const WorldStatic<V>& v) { return Inner::write(v.value()); }
    static bool target(const WorldStatic<V>& v, std::optional<std::size_t> index, Target& out) {
        return Inner::target(v.value(), index, out);
    }
};

template <class A>
struct FieldCodec<A, std::enable_if_t<std::is_base_of_v<AssetRef, A>>> : PlainCodec {
    static constexpr const char* kKind = "asset";
    static void read(const Json& j, A& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.name.clear();
            return;
        }
        const std::string prefix = std::string(A::kKind) + ":";
        if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) {
            ctx.fail("expected an asset name \"" + prefix + "NAME\"");
            return;
        }
        const std::string name = j.get<std::string>().substr(prefix.size());
        if (!ctx.assetExists(A::kKind, name)) {
            ctx.fail("missing asset '" + prefix + name + "'");
            return;
        }
        out.name = name;
    }
    static Json write(const A& a) {
        if (a.empty()) return nullptr;
        return std::string(A::kKind) + ":" + a.name;
    }
};

/// Named values, written as a JSON object ({"Speed": 0, "Direction": 0}).
template <class V>
struct FieldCodec<std::map<std::string, V, std::less<>>> : PlainCodec {
    static constexpr const char* kKind = "map";
    static void read(const Json& j, std::map<std::string, V, std::less<>>& out, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.fail("expected an object");
            return;
        }
        std::map<std::string, V, std::less<>> result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope scope(ctx, it.key());
            V value{};
            FieldCodec<V>::read(it.value(), value, ctx);
            if (ctx.failed()) return;
            result[it.key()] = std::move(value);
        }
        out = std::move(result);
    }
    static Json write(const std::map<std::string, V, std::less<>>& m) {
        Json o = Json::object();
        for (const auto& [k, v] : m) o[k] = FieldCodec<V>::write(v);
        return o;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kKind = "list";
    static constexpr bool kReference = FieldCodec<T>::kReference;
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected an array");
            return;
        }
        std::vector<T> result(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope scope(ctx, std::to_string(i));
            T value{};
            FieldCodec<T>::read(j[i], value, ctx);
            if (ctx.failed()) return;
            result[i] = std::move(value);
        }
        out = std::move(result);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
    static void remap(std::vector<T>& v, const Remap& m) {
        for (T& e : v) FieldCodec<T>::remap(e, m);
    }
    static bool target(const std::vector<T>& v, std::optional<std::size_t> index, Target& out) {
        if (!index || *index >= v.size()) return false;
        return FieldCodec<T>::target(v[*index], std::nullopt, out);
    }
};

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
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
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kKind;
        f.isReference = Codec::kReference;
        f.read = [member](Component* c, const Json& j, LoadContext& ctx) {
            Codec::read(j, static_cast<C&>(*c).*member, ctx);
        };
        f.write = [member](const Component* c) {
            return Json(Codec::write(static_cast<const C&>(*c).*member));
        };
        f.copy = [member](const Component& src, Component& dst, const Remap& m) {
            auto& d = static_cast<C&>(dst).*member;
            d = static_cast<const C&>(src).*member;
            Codec::remap(d, m);
        };
        f.target = [member](const Component* c, std::optional<std::size_t> i, Target& out) {
            return Codec::target(static_cast<const C&>(*c).*member, i, out);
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
        f.isStatic = true;
        f.isReference = Codec::kReference;
        f.read = [staticMember](Component*, const Json& j, LoadContext& ctx) {
            Codec::read(j, *staticMember, ctx);
        };
        f.write = [staticMember](const Component*) { return Json(Codec::write(*staticMember)); };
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
            r.make = [fn](Component& c, double a) {
                return (static_cast<C&>(c).*fn)(static_cast<std::decay_t<A>>(a)...);
            };
        } else {
            r.make = [fn](Component& c, double) { return (static_cast<C&>(c).*fn)(); };
        }
        info_.routines.push_back(std::move(r));
        return *this;
    }

    /// Adds everything a base type describes.
    template <class B>
    requires std::is_base_of_v<B, T> Describe& inherit() {
        Describe<B> base(info_);
        B::describe(base);
        return *this;
    }

  private:
    void add(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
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
        h.call = [call](Component& c, double a) -> Json {
            C& self = static_cast<C&>(c);
            if constexpr (std::is_void_v<R>) {
                call(self, static_cast<std::decay_t<A>>(a)...);
                return nullptr;
            } else if constexpr (std::is_arithmetic_v<R>) {
                return Json(call(self, static_cast<std::decay_t<A>>(a)...));
            } else {
                (void)call(self, static_cast<std::decay_t<A>>(a)...);
                return nullptr;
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

    TypeInfo& info_;
};

template <class T>
concept Describable = requires(Describe<T>& d) {
    T::describe(d);
};

template <class T>
TypeInfo& Registry::add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_base_of_v<Behaviour, T>) info->hooks = overriddenHooks<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::static_pointer_cast<Component>(makePooled<T>()); };
    if constexpr (Describable<T>) {
        Describe<T> d(*info);
        T::describe(d);
    }
    return insert(std::move(info));
}

}  // namespace engine
