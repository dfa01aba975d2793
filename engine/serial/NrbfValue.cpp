/*
 * Gives Value its behaviour beyond storage: naming kinds, mapping them to and from primitive
 * types, and comparing whole object graphs. Classes and arrays are held through shared pointers,
 * so a graph can share objects or loop back, and the comparison therefore remembers the pairs it
 * has met. The helpers at the end build and query such objects in code. Asking for a missing
 * member throws an NrbfError.
 */
#include "engine/serial/NrbfValue.h"

#include <unordered_set>

#include "engine/serial/NrbfError.h"

namespace engine::nrbf {

// The switch has no default, so a compiler can warn when a new kind is left out; "?" is reached
// only by a number outside the listed kinds.
std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null: return "Null";
        case ValueKind::Boolean: return "Boolean";
        case ValueKind::Byte: return "Byte";
        case ValueKind::Char: return "Char";
        case ValueKind::SByte: return "SByte";
        case ValueKind::Int16: return "Int16";
        case ValueKind::Int32: return "Int32";
        case ValueKind::Int64: return "Int64";
        case ValueKind::UInt16: return "UInt16";
        case ValueKind::UInt32: return "UInt32";
        case ValueKind::UInt64: return "UInt64";
        case ValueKind::Single: return "Single";
        case ValueKind::Double: return "Double";
        case ValueKind::Decimal: return "Decimal";
        case ValueKind::DateTime: return "DateTime";
        case ValueKind::TimeSpan: return "TimeSpan";
        case ValueKind::String: return "String";
        case ValueKind::Class: return "Class";
        case ValueKind::Array: return "Array";
    }
    return "?";
}

// Types without a value kind give Null. Strings do not survive the round trip: String maps to
// ValueKind::String here, but Primitive() answers None for a string.
ValueKind KindOfPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return ValueKind::Boolean;
        case PrimitiveType::Byte: return ValueKind::Byte;
        case PrimitiveType::Char: return ValueKind::Char;
        case PrimitiveType::Decimal: return ValueKind::Decimal;
        case PrimitiveType::Double: return ValueKind::Double;
        case PrimitiveType::Int16: return ValueKind::Int16;
        case PrimitiveType::Int32: return ValueKind::Int32;
        case PrimitiveType::Int64: return ValueKind::Int64;
        case PrimitiveType::SByte: return ValueKind::SByte;
        case PrimitiveType::Single: return ValueKind::Single;
        case PrimitiveType::TimeSpan: return ValueKind::TimeSpan;
        case PrimitiveType::DateTime: return ValueKind::DateTime;
        case PrimitiveType::UInt16: return ValueKind::UInt16;
        case PrimitiveType::UInt32: return ValueKind::UInt32;
        case PrimitiveType::UInt64: return ValueKind::UInt64;
        case PrimitiveType::String: return ValueKind::String;
        default: return ValueKind::Null;
    }
}

std::string MemberType::Describe() const {
    switch (binary) {
        case BinaryType::Primitive: return std::string(PrimitiveTypeName(primitive));
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return className;
        case BinaryType::Class: return className + ", " + library;
        case BinaryType::ObjectArray: return "Object[]";
        case BinaryType::StringArray: return "String[]";
        case BinaryType::PrimitiveArray: return std::string(PrimitiveTypeName(primitive)) + "[]";
    }
    return "?";
}

// A null pointer leaves v_ at its default, so this constructor never makes a Value of kind Class
// that points nowhere. EqualsImpl dereferences AsClass() without a test.
Value::Value(ClassPtr v) {
    if (v) v_ = std::move(v);
}
Value::Value(ArrayPtr v) {
    if (v) v_ = std::move(v);
}

// Works by exclusion, so a new ValueKind counts as primitive until it is listed here. Keep it in
// step with Primitive(), which lists the kinds one by one.
bool Value::IsPrimitive() const {
    ValueKind k = Kind();
    return k != ValueKind::Null && k != ValueKind::String && k != ValueKind::Class && k != ValueKind::Array;
}

PrimitiveType Value::Primitive() const {
    switch (Kind()) {
        case ValueKind::Boolean: return PrimitiveType::Boolean;
        case ValueKind::Byte: return PrimitiveType::Byte;
        case ValueKind::Char: return PrimitiveType::Char;
        case ValueKind::SByte: return PrimitiveType::SByte;
        case ValueKind::Int16: return PrimitiveType::Int16;
        case ValueKind::Int32: return PrimitiveType::Int32;
        case ValueKind::Int64: return PrimitiveType::Int64;
        case ValueKind::UInt16: return PrimitiveType::UInt16;
        case ValueKind::UInt32: return PrimitiveType::UInt32;
        case ValueKind::UInt64: return PrimitiveType::UInt64;
        case ValueKind::Single: return PrimitiveType::Single;
        case ValueKind::Double: return PrimitiveType::Double;
        case ValueKind::Decimal: return PrimitiveType::Decimal;
        case ValueKind::DateTime: return PrimitiveType::DateTime;
        case ValueKind::TimeSpan: return PrimitiveType::TimeSpan;
        default: return PrimitiveType::None;
    }
}

// Names both kinds, as in "expected Int32, found String".
void Value::ThrowKind(ValueKind wanted) const {
    throw NrbfError("expected " + std::string(ValueKindName(wanted)) + ", found " + std::string(ValueKindName(Kind())));
}

namespace {
// The standard library has no hash for std::pair. Multiplying one side by 31 makes the order
// count, so (x, y) and (y, x) normally hash differently.
struct PairHash {
    size_t operator()(const std::pair<const void*, const void*>& p) const {
        return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
};

bool EqualsImpl(const Value& a, const Value& b, std::unordered_set<std::pair<const void*, const void*>, PairHash>& seen,
                int depth) {
    // Values of different kinds are never equal, so an Int32 of 1 differs from an Int64 of 1. The
    // typed getters below also rely on this test.
    if (a.Kind() != b.Kind()) return false;
    // Bounds the recursion. Graphs nested deeper than this compare as unequal, even when they
    // match.
    if (depth > 1000) return false;
    switch (a.Kind()) {
        case ValueKind::Class: {
            const ClassObject& x = *a.AsClass();
            const ClassObject& y = *b.AsClass();
            // A pair met before is either still being compared or was found equal, since a
            // mismatch ends the whole comparison. Answering true also stops cycles: if x and y
            // each hold themselves, the second visit to (x, y) returns here.
            if (!seen.insert({&x, &y}).second) return true;
            if (x.typeName != y.typeName || x.library != y.library || x.members.size() != y.members.size())
                return false;
            // Members are matched by position, so the same members in another order are unequal.
            for (size_t i = 0; i < x.members.size(); ++i) {
                const Member& m = x.members[i];
                const Member& n = y.members[i];
                if (m.name != n.name || !(m.type == n.type) || !EqualsImpl(m.value, n.value, seen, depth + 1))
                    return false;
            }
            return true;
        }
        case ValueKind::Array: {
            const ArrayObject& x = *a.AsArray();
            const ArrayObject& y = *b.AsArray();
            if (!seen.insert({&x, &y}).second) return true;
            // Lengths count as well as elements: a 2 by 3 array and a 3 by 2 array with the same
            // six elements differ.
            if (x.shape != y.shape || x.lengths != y.lengths || x.lowerBounds != y.lowerBounds ||
                !(x.elementType == y.elementType) || x.elements.size() != y.elements.size())
                return false;
            for (size_t i = 0; i < x.elements.size(); ++i)
                if (!EqualsImpl(x.elements[i], y.elements[i], seen, depth + 1)) return false;
            return true;
        }
        case ValueKind::Single: {
            float p = a.Get<float>(), q = b.Get<float>();
            // p != p holds only for NaN, so two NaNs count as equal here, and a graph holding one
            // still equals itself.
            return p == q || (p != p && q != q);
        }
        case ValueKind::Double: {
            double p = a.Get<double>(), q = b.Get<double>();
            return p == q || (p != p && q != q);
        }
        default: return a.Raw() == b.Raw();
    }
}
}  // namespace

bool Value::Equals(const Value& other) const {
    std::unordered_set<std::pair<const void*, const void*>, PairHash> seen;
    return EqualsImpl(*this, other, seen, 0);
}

// The returned reference is good only until the next Add, which may reallocate members. Names are
// not tested for duplicates.
Member& ClassObject::Add(std::string name, MemberType type, Value value) {
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return members.back();
}

// A linear search that returns the first match, so a later member of the same name stays hidden.
// Adding a member can invalidate the pointer.
const Member* ClassObject::Find(std::string_view name) const {
    for (const Member& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

const Value& ClassObject::At(std::string_view name) const {
    if (const Member* m = Find(name)) return m->value;
    throw NrbfError(typeName + " has no member \"" + std::string(name) + "\"");
}

ArrayPtr ArrayObject::Single(MemberType elementType, std::vector<Value> elements) {
    auto a = std::make_shared<ArrayObject>();
    a->shape = ArrayShape::Single;
    // Taken before elements is moved from, because its size cannot be relied on afterwards. The
    // count has to fit an int32_t.
    a->lengths = {static_cast<int32_t>(elements.size())};
    a->elementType = std::move(elementType);
    a->elements = std::move(elements);
    return a;
}

}  // namespace engine::nrbf
