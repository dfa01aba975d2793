#include "engine/serial/StringMap.h"

#include <fmt/format.h>
#include <mutex>

#include "engine/serial/NrbfError.h"

namespace engine::nrbf {
namespace {

constexpr std::string_view kGeneric = "System.Collections.Generic.";

// The runtime's table of bucket counts and its rule for sizes beyond it.
int32_t GetPrime(int64_t min) {
    // The first table prime that is at least min wins: 0 gives 3 and 14 gives 17. min is 64-bit so
    // that a caller can double a count without overflow.
    static const int32_t primes[] = {
        3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919,
        1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591, 17519, 21023,
        25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307, 270371,
        324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (int32_t p : primes)
        if (p >= min) return p;
    // Past the table only odd numbers are tried, by trial division up to the square root. Both
    // counters are 64-bit, so d * d cannot overflow.
    for (int64_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
        bool prime = true;
        for (int64_t d = 3; d * d <= i; d += 2)
            if (i % d == 0) {
                prime = false;
                break;
            }
        // A prime that is one above a multiple of 101 is passed over; the test would reject 607,
        // for instance, since 606 is 6 * 101.
        if (prime && (i - 1) % 101 != 0) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(min);
}

// Gives the member type of an array whose elements have type item. Primitives, text and objects
// have array kinds of their own; the rest are named by adding "[]" to the element's class name.
MemberType ArrayOf(const MemberType& item) {
    switch (item.binary) {
        case BinaryType::Primitive: return MemberType::PrimitiveArray(item.primitive);
        case BinaryType::String: return MemberType::StringArray();
        case BinaryType::Object: return MemberType::ObjectArray();
        case BinaryType::SystemClass: return MemberType::SystemClass(item.className + "[]");
        default: return MemberType::Class(item.className + "[]", item.library);
    }
}

}  // namespace

std::string CoreTypeName(const MemberType& type) {
    switch (type.binary) {
        case BinaryType::Primitive: return "System." + std::string(PrimitiveTypeName(type.primitive));
        case BinaryType::String: return "System.String";
        case BinaryType::Object: return "System.Object";
        // Class types come back without their library, which QualifiedCoreTypeName adds.
        default: return type.className;
    }
}

// Only a Class type brings its own library; everything else is placed in kCoreLibrary. Map and
// list names embed this text, so a change here also changes which records FromValue accepts.
std::string QualifiedCoreTypeName(const MemberType& type) {
    if (type.binary == BinaryType::Class) return type.className + ", " + type.library;
    return CoreTypeName(type) + ", " + std::string(kCoreLibrary);
}

// The object is built once and each call returns the same pointer, so records made by ToObject
// refer to one comparer, not to equal copies.
ClassPtr StringComparer() {
    static const ClassPtr comparer = std::make_shared<ClassObject>(
        fmt::format("{}GenericEqualityComparer`1[[{}]]", kGeneric, QualifiedCoreTypeName(MemberType::String())),
        std::string(kCoreLibrary));
    return comparer;
}

StringMap::StringMap(MemberType valueType) : valueType_(std::move(valueType)) {}

std::string StringMap::TypeName(const MemberType& valueType) {
    return fmt::format("{}Dictionary`2[[{}],[{}]]", kGeneric, QualifiedCoreTypeName(MemberType::String()),
                       QualifiedCoreTypeName(valueType));
}

std::string StringMap::PairTypeName(const MemberType& valueType) {
    return fmt::format("{}KeyValuePair`2[[{}],[{}]]", kGeneric, QualifiedCoreTypeName(MemberType::String()),
                       QualifiedCoreTypeName(valueType));
}

// index_ holds positions in entries_, not pointers, so it stays right when the vector reallocates.
// No method removes an entry, so positions never shift.
void StringMap::Set(std::string key, Value value) {
    // Replacing a value counts as a change too, so the version rises on both paths.
    ++version_;
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The first new key sets 3 buckets. After that, growth comes just before an insertion into a
    // full map: the fourth key turns 3 into GetPrime(6) = 7, the eighth turns 7 into GetPrime(14)
    // = 17.
    if (hashSize_ == 0) hashSize_ = GetPrime(0);
    if (static_cast<int64_t>(entries_.size()) == hashSize_) hashSize_ = GetPrime(2 * static_cast<int64_t>(entries_.size()));
    // The index entry has to come first: size() is still the new entry's position here, and the
    // next line moves key away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

// The result points into entries_, so a later Set that adds a key can leave it dangling. The
// reference from At has the same limit.
const Value* StringMap::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Value& StringMap::At(std::string_view key) const {
    if (const Value* v = Find(key)) return *v;
    throw NrbfError(fmt::format("the map has no entry \"{}\"", key));
}

ClassPtr StringMap::ToObject() const {
    auto obj = std::make_shared<ClassObject>(TypeName(valueType_), std::string(kCoreLibrary));
    obj->customSerialized = true;
    obj->Add("Version", MemberType::Primitive(PrimitiveType::Int32), Value(version_));
    ClassPtr comparer = StringComparer();
    obj->Add("Comparer", MemberType::SystemClass(comparer->typeName), Value(comparer));
    obj->Add("HashSize", MemberType::Primitive(PrimitiveType::Int32), Value(hashSize_));
    // A map that never got a key has no buckets and is written without KeyValuePairs; FromValue
    // accepts that absence.
    if (hashSize_ > 0) {
        std::string pairName = PairTypeName(valueType_);
        std::vector<Value> pairs;
        pairs.reserve(entries_.size());
        for (const auto& [key, value] : entries_) {
            auto pair = std::make_shared<ClassObject>(pairName, std::string(kCoreLibrary), true);
            pair->Add("key", MemberType::String(), Value(key));
            pair->Add("value", valueType_, value);
            pairs.emplace_back(pair);
        }
        obj->Add("KeyValuePairs", MemberType::SystemClass(pairName + "[]"),
                 Value(ArrayObject::Single(MemberType::SystemClass(pairName), std::move(pairs))));
    }
    return obj;
}

namespace {
// The class record of a map from text; throws NrbfError for anything else.
const ClassObject& MapObject(const Value& value) {
    const ClassPtr* cp = value.TryGet<ClassPtr>();
    if (!cp) throw NrbfError(fmt::format("expected a map from text, found {}", ValueKindName(value.Kind())));
    const ClassObject& obj = **cp;
    std::string prefix = fmt::format("{}Dictionary`2[[{}],[", kGeneric, QualifiedCoreTypeName(MemberType::String()));
    if (!obj.typeName.starts_with(prefix))
        throw NrbfError(fmt::format("expected a map from text, found {}", obj.typeName));
    return obj;
}

// Every key/value pair of a map record, in stream order, repeated keys included.
std::vector<std::pair<std::string, Value>> PairsOf(const ClassObject& obj) {
    std::vector<std::pair<std::string, Value>> out;
    if (const Member* pairs = obj.Find("KeyValuePairs"); pairs && !pairs->value.IsNull()) {
        for (const Value& e : pairs->value.AsArray()->elements) {
            if (!e.TryGet<ClassPtr>()) throw NrbfError("a map entry that is not a key/value pair");
            const ClassObject& pair = *e.AsClass();
            const Value& key = pair.At("key");
            if (!key.TryGet<std::string>()) throw NrbfError("a map key that is not text");
            out.emplace_back(key.AsString(), pair.At("value"));
        }
    }
    return out;
}
}  // namespace

std::vector<std::pair<std::string, Value>> StringMap::Pairs(const Value& value) { return PairsOf(MapObject(value)); }

StringMap StringMap::FromValue(const Value& value, const MemberType& valueType) {
    const ClassObject& obj = MapObject(value);
    if (valueType.binary != BinaryType::Object && obj.typeName != TypeName(valueType))
        throw NrbfError(fmt::format("expected {}, found {}", TypeName(valueType), obj.typeName));
    StringMap map(valueType.binary == BinaryType::Object && obj.typeName != TypeName(valueType)
                      ? MemberType::Object()
                      : valueType);
    const Value& version = obj.At("Version");
    const Value& hashSize = obj.At("HashSize");
    map.version_ = version.Get<int32_t>();
    map.hashSize_ = hashSize.Get<int32_t>();
    for (auto& [key, v] : PairsOf(obj)) {
        if (valueType.binary == BinaryType::Primitive && v.Primitive() != valueType.primitive)
            throw NrbfError(fmt::format("map entry \"{}\": expected {}, found {}", key,
                                        PrimitiveTypeName(valueType.primitive), ValueKindName(v.Kind())));
        if (map.index_.contains(key)) throw NrbfError(fmt::format("map key \"{}\" appears twice", key));
        map.index_.emplace(key, map.entries_.size());
        map.entries_.emplace_back(std::move(key), std::move(v));
    }
    return map;
}

std::string ListTypeName(const MemberType& itemType) {
    return fmt::format("{}List`1[[{}]]", kGeneric, QualifiedCoreTypeName(itemType));
}

// The backing array is sized as repeated adding would size it: 4 slots, doubled until the items
// fit, so 5 items get 8.
ClassPtr MakeList(const MemberType& itemType, std::vector<Value> items) {
    auto list = std::make_shared<ClassObject>(ListTypeName(itemType), std::string(kCoreLibrary));
    MemberType arrayType = ArrayOf(itemType);
    // Taken now because items is moved from further down.
    int32_t size = static_cast<int32_t>(items.size());
    ArrayPtr array;
    if (items.empty()) {
        // Every empty list of one item type shares the runtime's one empty array.
        static std::mutex mutex;
        static std::unordered_map<std::string, ArrayPtr> empties;
        // The table is shared by all callers, so lookup and creation happen under the lock. Lists
        // made here point at the same empty array, so filling it through one would show in the
        // others.
        std::lock_guard lock(mutex);
        auto& shared = empties[QualifiedCoreTypeName(itemType)];
        if (!shared) shared = ArrayObject::Single(itemType, {});
        array = shared;
    } else {
        size_t capacity = 4;
        while (capacity < items.size()) capacity *= 2;
        std::vector<Value> slots = std::move(items);
        if (itemType.binary == BinaryType::Primitive) {
            // Unused slots of a primitive array hold the type's zero.
            Value zero;
            switch (itemType.primitive) {
                case PrimitiveType::Boolean: zero = Value(false); break;
                case PrimitiveType::Byte: zero = Value(uint8_t{0}); break;
                case PrimitiveType::SByte: zero = Value(int8_t{0}); break;
                case PrimitiveType::Char: zero = Value(Char{0}); break;
                case PrimitiveType::Int16: zero = Value(int16_t{0}); break;
                case PrimitiveType::Int32: zero = Value(int32_t{0}); break;
                case PrimitiveType::Int64: zero = Value(int64_t{0}); break;
                case PrimitiveType::UInt16: zero = Value(uint16_t{0}); break;
                case PrimitiveType::UInt32: zero = Value(uint32_t{0}); break;
                case PrimitiveType::UInt64: zero = Value(uint64_t{0}); break;
                case PrimitiveType::Single: zero = Value(0.0f); break;
                case PrimitiveType::Double: zero = Value(0.0); break;
                case PrimitiveType::Decimal: zero = Value(Decimal{"0"}); break;
                case PrimitiveType::DateTime: zero = Value(DateTime{0}); break;
                case PrimitiveType::TimeSpan: zero = Value(TimeSpan{0}); break;
                default: break;
            }
            slots.resize(capacity, zero);
        } else {
            slots.resize(capacity);
        }
        array = ArrayObject::Single(itemType, std::move(slots));
    }
    list->Add("_items", arrayType, Value(array));
    list->Add("_size", MemberType::Primitive(PrimitiveType::Int32), Value(size));
    list->Add("_version", MemberType::Primitive(PrimitiveType::Int32), Value(size));
    return list;
}

// Only the List prefix is tested, so a list of any item type passes.
std::vector<Value> ListItems(const Value& value) {
    const ClassPtr* cp = value.TryGet<ClassPtr>();
    if (!cp) throw NrbfError(fmt::format("expected a list, found {}", ValueKindName(value.Kind())));
    const ClassObject& obj = **cp;
    if (!obj.typeName.starts_with(std::string(kGeneric) + "List`1[["))
        throw NrbfError(fmt::format("expected a list, found {}", obj.typeName));
    int32_t size = obj.At("_size").Get<int32_t>();
    const Value& items = obj.At("_items");
    if (items.IsNull()) {
        if (size != 0) throw NrbfError("a list without storage holds items");
        return {};
    }
    const auto& elements = items.AsArray()->elements;
    // Slots past _size are spare capacity and are left out: size 5 over 8 slots gives 5 values. A
    // size outside the slots would make the iterator range below invalid.
    if (size < 0 || static_cast<size_t>(size) > elements.size())
        throw NrbfError(fmt::format("list size {} beyond its {} slots", size, elements.size()));
    return std::vector<Value>(elements.begin(), elements.begin() + size);
}

}  // namespace engine::nrbf
