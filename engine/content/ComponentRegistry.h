#pragma once
// ComponentRegistry: the types that content files may name and the fields
// they author. Each module registers its own types at start, e.g.
//
//   void RegisterPhysicsContent(engine::ComponentRegistry& registry) {
//       registry.Record<Collider>("Collider")
//           .Field("isTrigger", &Collider::isTrigger)
//           .Property("enabled", &Collider::enabled, &Collider::SetEnabled);
//       registry.Component<BoxCollider>("BoxCollider")
//           .Inherit<Collider>()
//           .Field("center", &BoxCollider::center)
//           .Field("size", &BoxCollider::size);
//   }
//
// Components are named by their class name, fields by the class's field
// names. Field kinds: see ContentValue.h.
//
// Every number has a range (ValueRange.h): a field made of numbers takes its
// own, given once where it is registered, with the unit in a short comment,
//
//   .Field("respawnTime", &RewardChest::respawnTime, {0, 31'536'000})  // seconds, up to a year
//
// and any other keeps its kind's default. A type may also name a check of the
// whole object, run once its fields are read (for components and data assets,
// once the file's references are resolved):
//
//   .Check([](const Enclosure& e) { return e.AuthoringProblems(); })
//
// Each FieldProblem it returns is a load error at that field. The game runs
// the same function where it meets an object built without the loader, so a
// run and `saurpark content check` refuse the same things. Enums are registered with their
// name table (registry.Enum<DinosaurType>("DinosaurType", {{"Trex", 1}, ...}));
// nested plain records with registry.Record<UpgradeInfo>("UpgradeInfo");
// data assets (classes derived from DataAsset) with registry.Asset<LevelSO>("LevelSO").
//
// Sprite names (a std::string or a list of them) are registered with
// .Sprite("sprite", &Image::sprite): read like text, and a name that no
// content/sprites/<name>.svg provides is a load error at the field's path.
//
// Every component entry also takes "enabled" (Component::SetEnabled).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/DataAsset.h"
#include "engine/content/ReadContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    enum class Kind { Component, Record, Asset };

    struct FieldInfo {
        std::string name;
        // owner points at an object of the registered type.
        std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;
    };
    // A check of a whole object of the registered type (owner points at one).
    using CheckFn = std::function<std::vector<FieldProblem>(const void* owner)>;

    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        Kind kind = Kind::Record;
        std::vector<FieldInfo> fields;
        std::vector<CheckFn> checks;  // its own and its bases'
        // Components: a new instance, how to copy it, and the cast to the registered type.
        std::function<std::unique_ptr<engine::Component>()> makeComponent;
        engine::Component::Cloner cloner = nullptr;
        void* (*componentOwner)(engine::Component*) = nullptr;  // null when the component is of another type
        // Data assets.
        std::function<std::unique_ptr<DataAsset>()> makeAsset;
        void* (*assetOwner)(DataAsset*) = nullptr;

        const FieldInfo* FindField(std::string_view fieldName) const;
    };

    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, long long>> values;
    };

    template <class T> class Builder {
    public:
        Builder(ComponentRegistry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

        // A data member, of any authored kind, of T or of a base class of T.
        template <class C, class M> Builder& Field(std::string name, M C::*member) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
            return Add(std::move(name), [member](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                ReadContentValue(value, static_cast<T*>(owner)->*member, ctx);
            });
        }

        // A data member made of numbers (a number, a vector, a list of them),
        // each within range.
        template <class C, class M> Builder& Field(std::string name, M C::*member, ValueRange range) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
            static_assert(content_detail::HoldsNumbers<M>::value, "a range is for numbers, vectors and lists of them");
            return Add(std::move(name), [member, range](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                ReadContentValue(value, static_cast<T*>(owner)->*member, ctx, &range);
            });
        }

        // A data member whose authored value must pass `valid`; any other
        // value is a load error at its path: "expected <rule>, got <value>".
        template <class C, class M, class Pred>
        Builder& Field(std::string name, M C::*member, Pred valid, std::string rule) {
            return Read<C, M>(std::move(name), member, nullptr, std::move(valid), std::move(rule));
        }
        // The same, its numbers within range first.
        template <class C, class M, class Pred>
        Builder& Field(std::string name, M C::*member, ValueRange range, Pred valid, std::string rule) {
            static_assert(content_detail::HoldsNumbers<M>::value, "a range is for numbers, vectors and lists of them");
            return Read<C, M>(std::move(name), member, &range, std::move(valid), std::move(rule));
        }

        // A check of the whole object: fn(const T&) returns the FieldProblems
        // it finds (none when all is well).
        template <class Fn> Builder& Check(Fn fn) {
            info_->checks.push_back([fn](const void* owner) -> std::vector<FieldProblem> {
                return fn(*static_cast<const T*>(owner));
            });
            return *this;
        }

        // A sprite name, or a list of them, checked against the content's sprites.
        template <class C, class M> Builder& Sprite(std::string name, M C::*member) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
            static_assert(std::is_same_v<M, std::string> || std::is_same_v<M, std::vector<std::string>>,
                          "sprite fields are text or lists of text");
            return Add(std::move(name), [member](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                M& out = static_cast<T*>(owner)->*member;
                ReadContentValue(value, out, ctx);
                if constexpr (std::is_same_v<M, std::string>) {
                    ctx.UseSprite(out);
                } else {
                    for (size_t i = 0; i < out.size(); ++i) {
                        ReadContext::PathScope scope(ctx, i);
                        ctx.UseSprite(out[i]);
                    }
                }
            });
        }

        // A value set through a setter, once the tree's references are resolved.
        template <class C, class V> Builder& Property(std::string name, void (C::*setter)(V)) {
            static_assert(std::is_base_of_v<C, T>);
            using Value = std::remove_cv_t<std::remove_reference_t<V>>;
            return Setter<Value>(std::move(name), [setter](T& owner, const Value& v) { (owner.*setter)(v); });
        }
        // The getter documents the pair; loading only needs the setter.
        template <class G, class C, class V> Builder& Property(std::string name, G /*getter*/, void (C::*setter)(V)) {
            return Property(std::move(name), setter);
        }
        template <class Value> Builder& Setter(std::string name, std::function<void(T&, const Value&)> set) {
            return Add(std::move(name), [set](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                auto held = std::make_shared<Value>();
                ReadContentValue(value, *held, ctx);
                T* typed = static_cast<T*>(owner);
                ctx.AfterResolve([set, held, typed] { set(*typed, *held); });
            });
        }

        // Every field registered for Base (registered before T).
        template <class Base> Builder& Inherit() {
            static_assert(std::is_base_of_v<Base, T>);
            const TypeInfo* base = registry_->Find(typeid(Base));
            if (!base) throw std::logic_error("register " + info_->name + "'s base before it");
            for (const FieldInfo& f : base->fields) {
                auto read = f.read;
                Add(f.name, [read](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                    read(static_cast<Base*>(static_cast<T*>(owner)), value, ctx);
                });
            }
            for (const CheckFn& check : base->checks)
                info_->checks.push_back([check](const void* owner) {
                    return check(static_cast<const Base*>(static_cast<const T*>(owner)));
                });
            return *this;
        }

        const TypeInfo& info() const { return *info_; }

    private:
        template <class C, class M, class Pred>
        Builder& Read(std::string name, M C::*member, const ValueRange* range, Pred valid, std::string rule) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
            std::optional<ValueRange> held;
            if (range) held = *range;
            return Add(std::move(name), [member, held, valid, rule](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                M read{};
                ReadContentValue(value, read, ctx, held ? &*held : nullptr);
                if (!valid(read)) ctx.Fail(rule, value);
                static_cast<T*>(owner)->*member = std::move(read);
            });
        }
        template <class Fn> Builder& Add(std::string name, Fn&& read) {
            for (auto& f : info_->fields)
                if (f.name == name) throw std::logic_error(info_->name + "." + name + " is registered twice");
            info_->fields.push_back({std::move(name), std::forward<Fn>(read)});
            return *this;
        }
        ComponentRegistry* registry_;
        TypeInfo* info_;
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry the game fills at start.
    static ComponentRegistry& Global();

    template <class T> Builder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<engine::Component, T>);
        static_assert(std::is_default_constructible_v<T>, "content components are created empty, then filled");
        TypeInfo& info = Add(std::move(name), typeid(T), Kind::Component);
        info.makeComponent = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>) info.cloner = &detail::CloneAs<T>;
        info.componentOwner = [](engine::Component* c) -> void* { return dynamic_cast<T*>(c); };
        return Builder<T>(*this, info);
    }

    template <class T> Builder<T> Record(std::string name) {
        return Builder<T>(*this, Add(std::move(name), typeid(T), Kind::Record));
    }

    template <class T> Builder<T> Asset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeInfo& info = Add(std::move(name), typeid(T), Kind::Asset);
        info.makeAsset = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
        info.assetOwner = [](DataAsset* a) -> void* { return dynamic_cast<T*>(a); };
        return Builder<T>(*this, info);
    }

    template <class E> void Enum(std::string name, std::vector<std::pair<std::string, long long>> values) {
        static_assert(std::is_enum_v<E>);
        enums_[typeid(E)] = EnumInfo{std::move(name), std::move(values)};
    }

    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Find(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::string name, std::type_index type, Kind kind);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine
