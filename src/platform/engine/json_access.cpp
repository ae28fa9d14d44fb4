/*
 * Wraps single nlohmann::json calls in plain functions, so that the full library header is needed
 * here and not by the callers. The wrappers add no kind checks of their own: callers test with the
 * is... functions before they convert or index.
 */
#include "platform/engine/json_access.h"

#include <nlohmann/json.hpp>

namespace engine::json {

bool isNull(const Json& j) {
    return j.is_null();
}
bool isBool(const Json& j) {
    return j.is_boolean();
}
bool isNumber(const Json& j) {
    return j.is_number();
}
bool isWhole(const Json& j) {
    return j.is_number_integer();
}
bool isString(const Json& j) {
    return j.is_string();
}
bool isArray(const Json& j) {
    return j.is_array();
}
bool isObject(const Json& j) {
    return j.is_object();
}

bool toBool(const Json& j) {
    return j.get<bool>();
}
long long toInteger(const Json& j) {
    return j.get<long long>();
}
double toNumber(const Json& j) {
    return j.get<double>();
}
// Returns a reference into j, valid only while j lives and keeps this string; a value that is not
// a string makes get_ref throw.
const std::string& toString(const Json& j) {
    return j.get_ref<const std::string&>();
}

std::size_t size(const Json& j) {
    return j.size();
}
// Indexing is unchecked, so index must be below size(array).
const Json& at(const Json& array, std::size_t index) {
    return array[index];
}
const Json* find(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}
void forEachMember(const Json& object, const std::function<bool(const std::string&, const Json&)>& fn) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!fn(it.key(), it.value())) return;
}

void setNull(Json& out) {
    out = nullptr;
}
void setBool(Json& out, bool value) {
    out = value;
}
void setInteger(Json& out, long long value) {
    out = value;
}
void setUnsigned(Json& out, unsigned long long value) {
    out = value;
}
void setNumber(Json& out, double value) {
    out = value;
}
void setString(Json& out, std::string value) {
    out = std::move(value);
}
void setArray(Json& out) {
    out = Json::array();
}
// The reference points into the array's own storage: finish with it before appending again, since
// growth may move the elements.
Json& append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}
void setObject(Json& out) {
    out = Json::object();
}
// ordered_json keeps members in a vector, so adding another key can invalidate a reference
// returned earlier.
Json& member(Json& object, const std::string& key) {
    return object[key];
}

}  // namespace engine::json
