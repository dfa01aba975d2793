/*
 * Stores the descriptions of content types and finds them by name or by C++ type. byName_ owns
 * each TypeInfo and byType_ points at the same object, so fields a Builder adds later show up
 * through either lookup. Enum tables are kept apart and found by type alone.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine {

// The pointer leads into the fields vector, so adding another field to this type may invalidate
// it.
const ComponentRegistry::FieldInfo* ComponentRegistry::TypeInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type, Kind kind) {
    // Both checks come before any change, so a refused registration leaves the maps as they were.
    if (byName_.count(name)) throw std::logic_error("content type " + name + " is registered twice");
    if (byType_.count(type)) throw std::logic_error("content type " + name + " is already registered under another name");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->kind = kind;
    // Taken before info is moved into the map. The TypeInfo itself stays put on the heap, so a
    // Builder may hold on to it while more types are added.
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentRegistry::EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const ComponentRegistry::TypeInfo*> ComponentRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

}  // namespace engine
