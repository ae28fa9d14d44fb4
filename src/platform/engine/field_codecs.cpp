/*
 * Converts JSON values to checked C++ values and back for the field codecs. A reader tests the
 * kind of value and, for numbers, the range, and reports a mismatch through the load context; the
 * helpers in codec also return false so that their caller can stop. Rectangles and rotations go
 * through the vector codecs, whose read returns no result to them, so they consult ctx.failed()
 * before storing anything.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/describe.h"

namespace engine {

namespace codec {

// Both bounds are inclusive, and a float without a fraction counts as whole: 3.0 passes, 3.5 does
// not. On failure out keeps its old value.
bool readWhole(const Json& j, long double lo, long double hi, long double& out, LoadContext& ctx) {
    long double v = 0;
    // Unsigned is tested first because is_number_integer() is true for unsigned values too, and
    // one above the long long maximum would not survive the signed read.
    if (j.is_number_unsigned())
        v = static_cast<long double>(j.get<unsigned long long>());
    else if (j.is_number_integer())
        v = static_cast<long double>(j.get<long long>());
    else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())
        v = j.get<double>();
    else {
        ctx.fail("expected a whole number");
        return false;
    }
    if (v < lo || v > hi) {
        ctx.fail("number out of range");
        return false;
    }
    out = v;
    return true;
}

bool readFinite(const Json& j, double maxAbs, double& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.fail("expected a number");
        return false;
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > maxAbs) {
        ctx.fail("number out of range");
        return false;
    }
    out = v;
    return true;
}

bool readFloats(const Json& j, int n, float* out, LoadContext& ctx) {
    const std::string shape = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n)) {
        ctx.fail(shape);
        return false;
    }
    // Elements are stored as they pass, so a bad third element leaves the first two already
    // written to out.
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.fail(shape);
            return false;
        }
        double v = 0;
        // The float maximum as bound keeps the narrowing below in range: 1e39 is a fine double but
        // is refused here.
        if (!readFinite(j[i], static_cast<double>(std::numeric_limits<float>::max()), v, ctx)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

void writeFloats(const float* v, int n, Json& out) {
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

bool readEnum(const Json& j, std::span<const EnumEntry> entries, int& out, LoadContext& ctx) {
    for (const EnumEntry& e : entries) {
        if ((j.is_string() && j.get<std::string>() == e.name) ||
            (j.is_number_integer() && j.get<long long>() == e.value)) {
            out = e.value;
            return true;
        }
    }
    std::string names;
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    ctx.fail("expected one of " + names);
    return false;
}

// A value without an entry is written as its number; when two entries share a value, the first
// name wins.
void writeEnum(std::span<const EnumEntry> entries, int value, Json& out) {
    for (const EnumEntry& e : entries)
        if (e.value == value) {
            out = e.name;
            return;
        }
    out = value;
}

// Null is a valid empty reference: it succeeds with out null and leaves path alone. A string is
// stored in path before the lookup, so path holds it even when nothing resolves.
bool readReference(const Json& j, SceneObject*& out, std::string& path, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.fail("expected the path of an object");
        return false;
    }
    path = j.get<std::string>();
    out = ctx.resolveObject(path);
    if (!out) {
        ctx.fail("reference '" + path + "' does not resolve");
        return false;
    }
    return true;
}

bool readAssetName(const Json& j, std::string_view kind, std::string& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    const std::string prefix = std::string(kind) + ":";
    // Searching backwards from position 0 can match only at the start. With kind "mesh",
    // "mesh:Rock" yields "Rock" and "Rock" alone is refused.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) {
        ctx.fail("expected an asset name \"" + prefix + "NAME\"");
        return false;
    }
    const std::string name = j.get<std::string>().substr(prefix.size());
    if (!ctx.assetExists(kind, name)) {
        ctx.fail("missing asset '" + prefix + name + "'");
        return false;
    }
    out = name;
    return true;
}

void writeAssetName(std::string_view kind, const std::string& name, Json& out) {
    if (name.empty())
        out = nullptr;
    else
        out = std::string(kind) + ":" + name;
}

}  // namespace codec

void FieldCodec<bool>::read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.fail("expected true or false");
        return;
    }
    out = j.get<bool>();
}

void FieldCodec<std::string>::read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.fail("expected a string");
        return;
    }
    out = j.get<std::string>();
}

void FieldCodec<GuiRect>::read(const Json& j, GuiRect& out, LoadContext& ctx) {
    Vec4 v(0);
    FieldCodec<Vec4>::read(j, v, ctx);
    if (!ctx.failed()) out = GuiRect{v[0], v[1], v[2], v[3]};
}

void FieldCodec<GuiRect>::write(const GuiRect& r, Json& out) {
    FieldCodec<Vec4>::write(Vec4(r.x, r.y, r.width, r.height), out);
}

void FieldCodec<Quat>::read(const Json& j, Quat& out, LoadContext& ctx) {
    Vec3 e(0);
    FieldCodec<Vec3>::read(j, e, ctx);
    if (!ctx.failed()) out = math::fromEuler(e);
}

// toEuler yields angles in [0, 360), so a yaw read as -90 is written back as 270.
void FieldCodec<Quat>::write(const Quat& q, Json& out) {
    FieldCodec<Vec3>::write(math::toEuler(q), out);
}

}  // namespace engine
