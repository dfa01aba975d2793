#pragma once
// RequirementsMetUI: the price of a level whose requirement is met, and the
// button that buys it with cash. Too little cash plays the can't-buy flush.
// A purchase takes the price, marks the building bought and starts the
// level's passive income period at one instant, so a kill keeps all three
// or none.
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LevelLockedUI;

class RequirementsMetUI : public engine::Component {
public:
    // Raised with the price of every level bought.
    static engine::Event<int>& LevelPurchased();

    // Authored (the locked panel is found among the parents if not).
    engine::Ref<LevelLockedUI> levelLockedUI;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::Text> amountText;  // "{0}$"

    void PurchaseButton();
    void CantBuyAnimation(engine::Button& button);
    void UpdateUI();

    RequirementsMetUI() = default;
    RequirementsMetUI(const RequirementsMetUI& other)
        : engine::Component(other),
          levelLockedUI(other.levelLockedUI),
          purchaseButton(other.purchaseButton),
          amountText(other.amountText) {}

    void OnEnable() override { UpdateUI(); }
    std::string TypeName() const override { return "RequirementsMetUI"; }

private:
    LevelLockedUI* Panel();
};

}  // namespace game
