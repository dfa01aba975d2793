#pragma once
// Turning one JSON value into a C++ field of any authored kind:
//   bool, integers, floats, std::string, enums (name or number),
//   glm::vec2/vec3/vec4 ([x, y, z] or {"x":..}; a vec4 also takes "#RRGGBB[AA]"),
//   glm::quat ([x, y, z] Euler degrees or [x, y, z, w]),
//   std::vector<T>, std::array<T, N>,
//   Ref<GameObject> and Ref<SomeComponent> ("path", "path#Type", "#Type"),
//   Ref<SomeAsset> for DataAsset types (a file under the content root),
//   TemplateRef (a template file), CallbackList (bindings),
//   AnimationCurve (a list of keys: {"time", "value", "inTangent", "outTangent"}
//   or [time, value(, inTangent, outTangent)], times rising),
//   and registered records (a JSON object of their fields).
// Every number read is checked against a range (ValueRange.h): the one given
// for the field, else its kind's default.
#include <array>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/AnimationCurve.h"
#include "engine/content/Binding.h"
#include "engine/content/DataAsset.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/ValueRange.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace content_detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
// Kinds made of numbers, which a range applies to: a number, a vector, a list
// or fixed array of them.
template <class T> struct HoldsNumbers
    : std::bool_constant<(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || IsGlmVec<T>::value> {};
template <class T, class A> struct HoldsNumbers<std::vector<T, A>> : HoldsNumbers<T> {};
template <class T, size_t N> struct HoldsNumbers<std::array<T, N>> : HoldsNumbers<T> {};

// Numbers and vectors, shared so that every kind reports its mistakes alike.
// range: what each component may be; null for the default of floats.
void ReadFloats(const nlohmann::json& value, float* out, int count, ReadContext& ctx, const ValueRange* range = nullptr);
void ReadQuat(const nlohmann::json& value, glm::quat& out, ReadContext& ctx);
long long ReadInteger(const nlohmann::json& value, long long min, long long max, ReadContext& ctx);
double ReadNumber(const nlohmann::json& value, ReadContext& ctx);
// A number that fits a float: a bigger one would become infinite.
float ReadFloat(const nlohmann::json& value, ReadContext& ctx);
// A number within range (null: the default of floats).
float ReadFloatIn(const nlohmann::json& value, const ValueRange* range, ReadContext& ctx);
double ReadNumberIn(const nlohmann::json& value, const ValueRange* range, ReadContext& ctx);
// The bounds an integer of a type of these limits may take within range
// (null: the default of integers).
std::pair<long long, long long> IntegerBounds(const ValueRange* range, long double typeMin, long double typeMax);
std::string ReadString(const nlohmann::json& value, ReadContext& ctx);
bool ReadBool(const nlohmann::json& value, ReadContext& ctx);
void CheckArray(const nlohmann::json& value, size_t exactSize, ReadContext& ctx);  // exactSize 0: any
std::string ReadFileName(const nlohmann::json& value, ReadContext& ctx);           // "" for null
void ReadCurve(const nlohmann::json& value, AnimationCurve& out, ReadContext& ctx);
// The object itself, or its component of that registered name.
Object* PickObjectOrComponent(GameObject& target, const std::string& component);
}  // namespace content_detail

// range: what the numbers of the value may be (null: their kind's default);
// only kinds made of numbers take one.
template <class T>
void ReadContentValue(const nlohmann::json& value, T& out, ReadContext& ctx, const ValueRange* range = nullptr) {
    using namespace content_detail;
    if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(value, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ctx.ReadEnum(value, typeid(T)));
    } else if constexpr (std::is_integral_v<T>) {
        const auto [min, max] = IntegerBounds(range, static_cast<long double>(std::numeric_limits<T>::min()),
                                              static_cast<long double>(std::numeric_limits<T>::max()));
        out = static_cast<T>(ReadInteger(value, min, max, ctx));
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloatIn(value, range, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadNumberIn(value, range, ctx));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ReadString(value, ctx);
    } else if constexpr (IsGlmVec<T>::value) {
        static_assert(std::is_same_v<typename T::value_type, float>, "only float vectors are authored");
        ReadFloats(value, &out[0], T::length(), ctx, range);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        ReadQuat(value, out, ctx);
    } else if constexpr (IsVector<T>::value) {
        CheckArray(value, 0, ctx);
        // Sized first so that deferred references into the elements stay valid.
        out.clear();
        out.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext::PathScope scope(ctx, i);
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = false;
                ReadContentValue(value[i], b, ctx);
                out[i] = b;
            } else {
                ReadContentValue(value[i], out[i], ctx, range);
            }
        }
    } else if constexpr (IsArray<T>::value) {
        CheckArray(value, out.size(), ctx);
        for (size_t i = 0; i < out.size(); ++i) {
            ReadContext::PathScope scope(ctx, i);
            ReadContentValue(value[i], out[i], ctx, range);
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_const_t<typename IsRef<T>::Target>;
        if constexpr (std::is_base_of_v<DataAsset, Target>) {
            std::string file = ReadFileName(value, ctx);
            if (file.empty()) {
                out = nullptr;
                return;
            }
            DataAsset* asset = ctx.Asset(file);
            auto* typed = dynamic_cast<Target*>(asset);
            if (!typed) ctx.Fail("a data asset of the field's type, but " + file + " is a " + asset->typeName());
            out = typed;
        } else {
            static_assert(std::is_base_of_v<Object, Target>, "Ref fields hold objects, components or data assets");
            ReadContext::RefRequest request;
            if constexpr (std::is_same_v<Target, GameObject>) {
                request.expected = "a GameObject";
                request.pick = [](GameObject& target, const std::string& component) -> Object* {
                    return component.empty() ? &target : nullptr;
                };
            } else if constexpr (std::is_same_v<Target, Object>) {
                request.expected = "an object or a component";
                request.pick = &PickObjectOrComponent;
            } else {
                static_assert(std::is_base_of_v<Component, Target>);
                request.expected = "a component of the field's type";
                request.pick = [](GameObject& target, const std::string& component) -> Object* {
                    for (auto& c : target.components())
                        if (auto* t = dynamic_cast<Target*>(c.get()); t && (component.empty() || c->TypeName() == component))
                            return t;
                    return nullptr;
                };
            }
            out = nullptr;
            request.assign = [&out](Object* resolved) { out = dynamic_cast<Target*>(resolved); };
            ctx.Reference(value, std::move(request));
        }
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        std::string file = ReadFileName(value, ctx);
        out = file.empty() ? TemplateRef() : ctx.Template(file);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        ReadCurve(value, out, ctx);
    } else if constexpr (std::is_same_v<T, CallbackList>) {
        ctx.ReadCallbacks(value, out);
    } else {
        static_assert(std::is_class_v<T>, "no reader for this field kind");
        ctx.ReadRecord(value, &out, typeid(T));
    }
}

}  // namespace engine
