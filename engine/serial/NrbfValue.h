#pragma once
// The values of an NRBF object graph: null, primitives, strings, class
// records with ordered members, and arrays. Class records and arrays are
// held by shared pointer, so one object reachable twice stays one object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/serial/NrbfTypes.h"

namespace engine::nrbf {

// System.Decimal, kept as the invariant text the format stores.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
// System.DateTime in its 64-bit binary form: ticks in the low 62 bits, the kind in the top two.
struct DateTime {
    int64_t raw = 0;
    int64_t Ticks() const { return raw & 0x3FFFFFFFFFFFFFFF; }
    int Kind() const { return static_cast<int>(static_cast<uint64_t>(raw) >> 62); }
    bool operator==(const DateTime&) const = default;
};
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// System.Char: one UTF-16 code unit; stored as UTF-8 in the stream.
struct Char {
    char16_t code = 0;
    bool operator==(const Char&) const = default;
};

class ClassObject;
class ArrayObject;
using ClassPtr = std::shared_ptr<ClassObject>;
using ArrayPtr = std::shared_ptr<ArrayObject>;

enum class ValueKind {
    Null, Boolean, Byte, Char, SByte, Int16, Int32, Int64, UInt16, UInt32, UInt64,
    Single, Double, Decimal, DateTime, TimeSpan, String, Class, Array,
};
std::string_view ValueKindName(ValueKind kind);

// The declared type of a class member or of array elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
    static MemberType Class(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(lib)};
    }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    // The type as C# would name it, for messages and dumps.
    std::string Describe() const;
    bool operator==(const MemberType&) const = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, Char, int8_t, int16_t, int32_t, int64_t, uint16_t,
                                 uint32_t, uint64_t, float, double, Decimal, DateTime, TimeSpan, std::string,
                                 ClassPtr, ArrayPtr>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(uint8_t v) : v_(v) {}
    Value(Char v) : v_(v) {}
    Value(int8_t v) : v_(v) {}
    Value(int16_t v) : v_(v) {}
    Value(int32_t v) : v_(v) {}
    Value(int64_t v) : v_(v) {}
    Value(uint16_t v) : v_(v) {}
    Value(uint32_t v) : v_(v) {}
    Value(uint64_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Decimal v) : v_(std::move(v)) {}
    Value(DateTime v) : v_(v) {}
    Value(TimeSpan v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(ClassPtr v);
    Value(ArrayPtr v);

    ValueKind Kind() const { return static_cast<ValueKind>(v_.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    bool IsPrimitive() const;  // a primitive type of the format (not string, class, array or null)
    PrimitiveType Primitive() const;  // PrimitiveType::None unless IsPrimitive()

    template <class T>
    const T* TryGet() const { return std::get_if<T>(&v_); }
    template <class T>
    T* TryGet() { return std::get_if<T>(&v_); }
    // The value as T; throws NrbfError("expected Int32, found String") otherwise.
    template <class T>
    const T& Get() const {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        ThrowKind(KindOf<T>());
    }
    const ClassPtr& AsClass() const { return Get<ClassPtr>(); }
    const ArrayPtr& AsArray() const { return Get<ArrayPtr>(); }
    const std::string& AsString() const { return Get<std::string>(); }

    const Storage& Raw() const { return v_; }
    // Deep equality: same kinds, same primitives, same class names, members and elements.
    bool Equals(const Value& other) const;

    template <class T>
    static constexpr ValueKind KindOf() {
        return static_cast<ValueKind>(IndexOf<T>(std::make_index_sequence<std::variant_size_v<Storage>>{}));
    }

private:
    template <class T, size_t... I>
    static constexpr size_t IndexOf(std::index_sequence<I...>) {
        size_t r = 0;
        ((std::is_same_v<T, std::variant_alternative_t<I, Storage>> ? (void)(r = I) : (void)0), ...);
        return r;
    }
    [[noreturn]] void ThrowKind(ValueKind wanted) const;
    Storage v_;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

class ClassObject {
public:
    ClassObject() = default;
    ClassObject(std::string typeName, std::string library, bool valueType = false)
        : typeName(std::move(typeName)), library(std::move(library)), valueType(valueType) {}

    std::string typeName;
    std::string library;     // kCoreLibrary for the runtime's own classes
    bool valueType = false;  // a struct: written inline where its declared type is itself
    // Writes its own member list (ISerializable, like the runtime's Dictionary): where it sits in
    // a member declared as Object, the member's type in the stream is the object's own type.
    bool customSerialized = false;
    std::vector<Member> members;

    bool IsSystemClass() const { return library == kCoreLibrary; }
    Member& Add(std::string name, MemberType type, Value value);
    const Member* Find(std::string_view name) const;
    // The member's value; throws NrbfError naming the class when it is missing.
    const Value& At(std::string_view name) const;
};

class ArrayObject {
public:
    ArrayShape shape = ArrayShape::Single;
    std::vector<int32_t> lengths;      // one per dimension
    std::vector<int32_t> lowerBounds;  // empty unless an *Offset shape
    MemberType elementType;
    std::vector<Value> elements;  // row-major for rectangular arrays

    static ArrayPtr Single(MemberType elementType, std::vector<Value> elements);
};

// A primitive type's value kind and back.
ValueKind KindOfPrimitive(PrimitiveType type);

}  // namespace engine::nrbf
