#pragma once
// The runtime's generic map from text to a value (Dictionary<string, T>), in
// insertion order, with the version and bucket count the runtime's map would
// have after the same calls, so that it is written exactly as that map is.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/NrbfValue.h"

namespace engine::nrbf {

class StringMap {
public:
    // valueType: Object for Dictionary<string, object>, or a primitive or String.
    explicit StringMap(MemberType valueType = MemberType::Object());

    // Adds the entry, or replaces the value of an existing key in place.
    void Set(std::string key, Value value);
    const Value* Find(std::string_view key) const;
    // Throws NrbfError naming the key when it is missing.
    const Value& At(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, Value>>& Entries() const { return entries_; }
    const MemberType& ValueType() const { return valueType_; }

    int32_t Version() const { return version_; }
    int32_t HashSize() const { return hashSize_; }

    // The class record the runtime writes for this map.
    ClassPtr ToObject() const;
    Value ToValue() const { return Value(ToObject()); }
    // Reads a map record back. Throws NrbfError when the value is not a map from text,
    // or (unless valueType is Object) when its values are of another type.
    static StringMap FromValue(const Value& value, const MemberType& valueType = MemberType::Object());
    // Every key/value pair of a map record in stream order, a repeated key as
    // often as it appears (FromValue refuses those). Throws NrbfError when the
    // value is not a map from text.
    static std::vector<std::pair<std::string, Value>> Pairs(const Value& value);

    // The runtime's type names.
    static std::string TypeName(const MemberType& valueType);
    static std::string PairTypeName(const MemberType& valueType);

private:
    MemberType valueType_;
    std::vector<std::pair<std::string, Value>> entries_;
    std::unordered_map<std::string, size_t> index_;
    int32_t version_ = 0;
    int32_t hashSize_ = 0;
};

// "System.Int32, mscorlib, ..." and friends: the assembly-qualified name of a core type.
std::string CoreTypeName(const MemberType& type);
std::string QualifiedCoreTypeName(const MemberType& type);
// The default text equality comparer every map from text shares.
ClassPtr StringComparer();

// The runtime's generic list (List<T>) with the capacity and version that as many Add calls give.
ClassPtr MakeList(const MemberType& itemType, std::vector<Value> items);
// The items of a list record (its first _size elements). Throws NrbfError when it is not a list.
std::vector<Value> ListItems(const Value& value);
std::string ListTypeName(const MemberType& itemType);

}  // namespace engine::nrbf
