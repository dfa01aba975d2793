#pragma once
// Enclosure: a pen for one species, revealed by its purchase spot. This is
// the part the purchase needs: the species, the bought flag and what the
// enclosure does when it is bought (it greets the new species through
// OnLevelUp and switches its navigation obstacles on 5 s later).
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/DinosaurType.h"

namespace game {

class Enclosure : public engine::Component {
public:
    // Raised when the enclosure is bought (and, with levels, on each level-up).
    static engine::Event<Enclosure*>& OnLevelUp();

    // Authored.
    game::DinosaurType dinosaurType = game::DinosaurType::Brachiosaurus;
    std::vector<engine::Ref<engine::GameObject>> navmeshObstacles;  // shown 5 s after the purchase
    // State (not saved: the purchase spot sets it when it is restored).
    bool isPurchased = false;

    static constexpr float ObstacleDelay = 5.0f;

    game::DinosaurType DinosaurType() const { return dinosaurType; }
    bool IsPurchased() const { return isPurchased; }
    void SetIsPurchased(bool value) { isPurchased = value; }
    void OnPurchase();

    std::string TypeName() const override { return "Enclosure"; }
};

}  // namespace game
