/*
 * Keeps the component descriptions that let scene loading and by-name calls go from a name or a
 * C++ type to fields, handlers and routines. A description enters through insert, which takes
 * ownership and files it under both keys; the lookups then hand out plain pointers into that
 * store, or null when nothing matches. LoadContext holds the first failure met while reading,
 * together with the path where it happened.
 */
#include "platform/engine/registry.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/engine/describe.h"

namespace engine {

void LoadContext::fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
    errorPath_ = path();
}

std::string LoadContext::path() const {
    std::string p;
    for (const auto& s : path_) p += "/" + s;
    return p.empty() ? "/" : p;
}

Json FieldInfo::write(const Component* owner) const {
    Json out;
    writeTo(owner, out);
    return out;
}

std::string typeNameFor(const Registry& registry, std::type_index type) {
    const TypeInfo* t = registry.find(type);
    return t ? t->name : std::string("component of the field's type");
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (const auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!byName_.count(info->name) && "a type name is registered once");
    TypeInfo& ref = *info;
    // The wrapped maker stamps type_ with this description's address, which stays good when types_
    // grows because the TypeInfo itself lives on the heap.
    if (ref.create)
        ref.create = [make = std::move(ref.create), &ref] {
            std::shared_ptr<Component> c = make();
            c->type_ = &ref;
            return c;
        };
    byName_[ref.name] = &ref;
    // emplace keeps the first entry when several names share a C++ type, so a lookup by type gives
    // that one while each name finds its own.
    byType_.emplace(ref.type, &ref);
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
