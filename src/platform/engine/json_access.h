#pragma once
// The few JSON operations the field codecs need, compiled once (json_access.cpp), so that headers and
// the files that define a describe() see JSON only as a declaration (nlohmann's json_fwd.hpp).
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

using Json = nlohmann::ordered_json;

namespace json {

bool isNull(const Json& j);
bool isBool(const Json& j);
bool isNumber(const Json& j);
/// A number written without a fraction or exponent (nlohmann's integer kinds).
bool isWhole(const Json& j);
bool isString(const Json& j);
bool isArray(const Json& j);
bool isObject(const Json& j);

bool toBool(const Json& j);
long long toInteger(const Json& j);
double toNumber(const Json& j);
const std::string& toString(const Json& j);

/// Elements of an array, members of an object.
std::size_t size(const Json& j);
const Json& at(const Json& array, std::size_t index);
/// The member `key` of an object, or null when it has none.
const Json* find(const Json& object, std::string_view key);
/// Calls fn(key, value) for each member of an object in order, until fn returns false.
void forEachMember(const Json& object, const std::function<bool(const std::string&, const Json&)>& fn);

// Each setter replaces what `out` held.
void setNull(Json& out);
void setBool(Json& out, bool value);
void setInteger(Json& out, long long value);
void setUnsigned(Json& out, unsigned long long value);
void setNumber(Json& out, double value);
void setString(Json& out, std::string value);
void setArray(Json& out);
/// Appends a null element to an array and returns it.
Json& append(Json& array);
void setObject(Json& out);
/// The member `key` of an object, added as null when missing.
Json& member(Json& object, const std::string& key);

/// A number as JSON keeps its kind: booleans, signed and unsigned integers, floating point.
template <class T>
requires std::is_arithmetic_v<T>
void setValue(Json& out, T value) {
    if constexpr (std::is_same_v<T, bool>)
        setBool(out, value);
    else if constexpr (std::is_floating_point_v<T>)
        setNumber(out, static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        setInteger(out, value);
    else
        setUnsigned(out, value);
}

}  // namespace json
}  // namespace engine
