#pragma once
// Typed records: a C++ struct declares its stream type name and its fields in
// declaration order once, and is turned into a class record and back.
//
//   struct SaveData {
//       static constexpr std::string_view kNrbfType = "TilePurchase+SaveData";
//       bool isPurchased = false;
//       int32_t currentCost = 0;
//       template <class F> void Fields(F& f) { f("isPurchased", isPurchased); f("currentCost", currentCost); }
//   };
//   Value v = ToRecord(data);             // a struct record in the game's library
//   SaveData d = FromRecord<SaveData>(v); // NrbfError unless v is exactly that record
//
// Optional members: `static constexpr bool kNrbfValueType = false;` for a class
// (a data object written by reference; structs are the default) and
// `static constexpr std::string_view kNrbfLibrary = ...` (the game's library by default).
//
// Field types: bool, the integer types, float, double, enums (as their 32-bit value), Char,
// Decimal, DateTime, TimeSpan, std::string (never null), std::optional<std::string>,
// std::map<std::string, V> (the runtime's map), StringMap, std::vector<V> of primitives or
// text (the runtime's list), std::vector<R> of records (an array of R), and records.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfValue.h"
#include "engine/serial/StringMap.h"

namespace engine::nrbf {

namespace detail {
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};
}  // namespace detail

template <class T>
concept Record = requires(T& t, detail::FieldProbe& f) {
    { T::kNrbfType } -> std::convertible_to<std::string_view>;
    t.Fields(f);
};

template <Record T>
constexpr bool IsValueTypeRecord() {
    if constexpr (requires { T::kNrbfValueType; }) return T::kNrbfValueType;
    else return true;
}
template <Record T>
constexpr std::string_view LibraryOf() {
    if constexpr (requires { T::kNrbfLibrary; }) return T::kNrbfLibrary;
    else return kGameLibrary;
}

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
[[noreturn]] inline void Mismatch(std::string_view path, std::string_view wanted, const Value& v) {
    std::string found(ValueKindName(v.Kind()));
    if (auto c = v.TryGet<ClassPtr>()) found = (*c)->typeName;
    throw NrbfError(std::string(path) + ": expected " + std::string(wanted) + ", found " + found);
}
template <class T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, int8_t>) return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, int16_t>) return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, uint16_t>) return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, uint32_t>) return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, uint64_t>) return PrimitiveType::UInt64;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
    else if constexpr (std::is_same_v<T, Char>) return PrimitiveType::Char;
    else if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
    else if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
    else if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
    else return PrimitiveType::None;
}
template <class T>
constexpr bool kIsPrimitive = PrimitiveOf<T>() != PrimitiveType::None;
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<detail::kIsPrimitive<T>>> {
    static MemberType Type() { return MemberType::Primitive(detail::PrimitiveOf<T>()); }
    static Value Encode(const T& v) { return Value(v); }
    static void Decode(const Value& v, T& out, std::string_view path) {
        if (auto p = v.TryGet<T>()) out = *p;
        else detail::Mismatch(path, PrimitiveTypeName(detail::PrimitiveOf<T>()), v);
    }
};

// Enumerations are stored as their underlying integer. The reference runtime's
// Mono build writes an enum field as a small struct with one member "value__";
// that form is read too.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static MemberType Type() { return FieldCodec<U>::Type(); }
    static Value Encode(const T& v) { return Value(static_cast<U>(v)); }
    static void Decode(const Value& v, T& out, std::string_view path) {
        const Value* raw = &v;
        if (auto c = v.TryGet<ClassPtr>(); c && (*c)->members.size() == 1 && (*c)->members[0].name == "value__")
            raw = &(*c)->members[0].value;
        U u{};
        FieldCodec<U>::Decode(*raw, u, path);
        out = static_cast<T>(u);
    }
};

template <>
struct FieldCodec<std::string> {
    static MemberType Type() { return MemberType::String(); }
    static Value Encode(const std::string& v) { return Value(v); }
    static void Decode(const Value& v, std::string& out, std::string_view path) {
        if (auto p = v.TryGet<std::string>()) out = *p;
        else detail::Mismatch(path, "String", v);
    }
};

template <>
struct FieldCodec<std::optional<std::string>> {
    static MemberType Type() { return MemberType::String(); }
    static Value Encode(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }
    static void Decode(const Value& v, std::optional<std::string>& out, std::string_view path) {
        if (v.IsNull()) out.reset();
        else if (auto p = v.TryGet<std::string>()) out = *p;
        else detail::Mismatch(path, "String", v);
    }
};

template <>
struct FieldCodec<StringMap> {
    static MemberType Type() { return MemberType::SystemClass(StringMap::TypeName(MemberType::Object())); }
    static Value Encode(const StringMap& v) { return v.ToValue(); }
    static void Decode(const Value& v, StringMap& out, std::string_view path) {
        try {
            out = StringMap::FromValue(v);
        } catch (const NrbfError& e) {
            throw NrbfError(std::string(path) + ": " + e.what());
        }
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static MemberType Type() { return MemberType::SystemClass(StringMap::TypeName(FieldCodec<V>::Type())); }
    static Value Encode(const std::map<std::string, V>& m) {
        StringMap map(FieldCodec<V>::Type());
        for (const auto& [k, v] : m) map.Set(k, FieldCodec<V>::Encode(v));
        return map.ToValue();
    }
    static void Decode(const Value& v, std::map<std::string, V>& out, std::string_view path) {
        StringMap map;
        try {
            map = StringMap::FromValue(v, FieldCodec<V>::Type());
        } catch (const NrbfError& e) {
            throw NrbfError(std::string(path) + ": " + e.what());
        }
        out.clear();
        for (const auto& [k, item] : map.Entries()) {
            V decoded{};
            FieldCodec<V>::Decode(item, decoded, std::string(path) + "[\"" + k + "\"]");
            out.emplace(k, std::move(decoded));
        }
    }
};

template <Record R>
struct FieldCodec<R> {
    static MemberType Type() { return MemberType::Class(std::string(R::kNrbfType), std::string(LibraryOf<R>())); }
    static Value Encode(const R& r);
    static void Decode(const Value& v, R& out, std::string_view path);
};

// A list of primitives or text is the runtime's List<T>; a list of records is an array R[].
template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr bool kArray = Record<V>;
    static MemberType Type() {
        if constexpr (kArray) return MemberType::Class(std::string(V::kNrbfType) + "[]", std::string(LibraryOf<V>()));
        else return MemberType::SystemClass(ListTypeName(FieldCodec<V>::Type()));
    }
    static Value Encode(const std::vector<V>& items) {
        std::vector<Value> values;
        values.reserve(items.size());
        for (const V& item : items) values.push_back(FieldCodec<V>::Encode(item));
        if constexpr (kArray) return Value(ArrayObject::Single(FieldCodec<V>::Type(), std::move(values)));
        else return Value(MakeList(FieldCodec<V>::Type(), std::move(values)));
    }
    static void Decode(const Value& v, std::vector<V>& out, std::string_view path) {
        std::vector<Value> values;
        if constexpr (kArray) {
            auto a = v.TryGet<ArrayPtr>();
            if (!a || (*a)->lengths.size() != 1) detail::Mismatch(path, std::string(V::kNrbfType) + "[]", v);
            values = (*a)->elements;
        } else {
            try {
                values = ListItems(v);
            } catch (const NrbfError& e) {
                throw NrbfError(std::string(path) + ": " + e.what());
            }
        }
        out.clear();
        out.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            V item{};
            FieldCodec<V>::Decode(values[i], item, std::string(path) + "[" + std::to_string(i) + "]");
            out.push_back(std::move(item));
        }
    }
};

namespace detail {
struct EncodeFields {
    ClassObject& obj;
    template <class T>
    void operator()(std::string_view name, T& field) {
        obj.Add(std::string(name), FieldCodec<T>::Type(), FieldCodec<T>::Encode(field));
    }
};
struct DecodeFields {
    const ClassObject& obj;
    std::string_view path;
    size_t count = 0;
    template <class T>
    void operator()(std::string_view name, T& field) {
        const Member* m = obj.Find(name);
        std::string where = std::string(path) + "." + std::string(name);
        if (!m) throw NrbfError(where + ": missing");
        ++count;
        FieldCodec<T>::Decode(m->value, field, where);
    }
};
}  // namespace detail

template <Record R>
Value FieldCodec<R>::Encode(const R& r) {
    auto obj = std::make_shared<ClassObject>(std::string(R::kNrbfType), std::string(LibraryOf<R>()), IsValueTypeRecord<R>());
    detail::EncodeFields enc{*obj};
    const_cast<R&>(r).Fields(enc);  // Fields only reads here
    return Value(obj);
}

template <Record R>
void FieldCodec<R>::Decode(const Value& v, R& out, std::string_view path) {
    auto c = v.TryGet<ClassPtr>();
    if (!c || (*c)->typeName != R::kNrbfType) detail::Mismatch(path, R::kNrbfType, v);
    detail::DecodeFields dec{**c, path};
    out.Fields(dec);
    if (dec.count != (*c)->members.size())
        throw NrbfError(std::string(path) + ": " + std::to_string((*c)->members.size() - dec.count) +
                        " unexpected member(s)");
}

// A record as a value (a struct record unless the type says otherwise).
template <Record R>
Value ToRecord(const R& r) {
    return FieldCodec<R>::Encode(r);
}
// The record in v; throws NrbfError (naming the member) unless v is an R with exactly R's fields.
template <Record R>
R FromRecord(const Value& v) {
    R r{};
    FieldCodec<R>::Decode(v, r, R::kNrbfType);
    return r;
}
// True when v is a record of R's type name.
template <Record R>
bool IsRecord(const Value& v) {
    auto c = v.TryGet<ClassPtr>();
    return c && (*c)->typeName == R::kNrbfType;
}
// An array of data objects (R[]) and back.
template <Record R>
Value ToArray(const std::vector<R>& items) {
    return FieldCodec<std::vector<R>>::Encode(items);
}
template <Record R>
std::vector<R> FromArray(const Value& v) {
    std::vector<R> out;
    FieldCodec<std::vector<R>>::Decode(v, out, std::string(R::kNrbfType) + "[]");
    return out;
}

}  // namespace engine::nrbf
