#pragma once
// SpeciesGate: whether an enclosure for a species has been bought, asked by
// the keeper before it charms a wild dinosaur. The species flags belong to the
// park, which builds on the keeper's folder; the park's manager registers
// itself here, so the keeper asks without knowing who answers.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DinosaurType.h"

namespace game {

class ISpeciesGate {
public:
    virtual ~ISpeciesGate() = default;
    virtual bool IsSpeciesPurchased(DinosaurType type) const = 0;
};

class SpeciesGate {
public:
    // The gate of the loaded level; a component, so the gate goes with its
    // object when the level is destroyed.
    template <class T> static void Register(T* gate) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<ISpeciesGate, T>);
        current_.Reset(gate);
    }
    // Forgets the gate if it is still the registered one.
    static void Unregister(const engine::Component* gate) {
        if (current_.Get() == gate) current_.Reset();
    }
    // No gate (a level without enclosures): nothing is bought.
    static bool IsPurchased(DinosaurType type) {
        auto* gate = dynamic_cast<const ISpeciesGate*>(current_.Get());
        return gate && gate->IsSpeciesPurchased(type);
    }

private:
    static inline engine::Ref<engine::Component> current_;
};

}  // namespace game
