/*
 * Looks up type records by name or type; the pointers returned belong to the registry, and null
 * means unknown.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace eng {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}
const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}
const AssetTypeInfo* TypeRegistry::FindAsset(const std::string& name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : it->second;
}
const AssetTypeInfo* TypeRegistry::FindAsset(std::type_index t) const {
    auto it = assetsByType_.find(t);
    return it == assetsByType_.end() ? nullptr : it->second;
}
// Searches only the record of the behaviour's own type, so a method registered for a base class is
// not found through a derived one.
const Method* TypeRegistry::FindMethod(const Behaviour& b, const std::string& name) {
    const TypeInfo* t = b.Type();
    if (!t) return nullptr;
    auto it = t->methods.find(name);
    return it == t->methods.end() ? nullptr : &it->second;
}

// Lists registered names only, not types whose record was merely made on first use. Sorted because
// the map's order is unspecified.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> r;
    for (auto& [n, t] : byName_) r.push_back(n);
    std::sort(r.begin(), r.end());
    return r;
}
std::vector<std::string> TypeRegistry::AssetNames() const {
    std::vector<std::string> r;
    for (auto& [n, a] : assetsByName_) r.push_back(n);
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace eng
