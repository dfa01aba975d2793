#pragma once
// PopUpTimerNotFinishedUI: a pop-up row's countdown ("29 m : 59 s "); at zero
// the row is refreshed, and switches to collecting once the period finished.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PopUpLevel.h"

namespace game {

class PopUpTimerNotFinishedUI : public engine::Component {
public:
    engine::Ref<PopUpLevel> popUpLevel;
    engine::Ref<PassiveIncomePopUp> passiveIncomePopUp;  // found among the parents
    engine::Ref<engine::Text> timerCountText;

    void UpdateUI(double timer);
    // "MM m : SS s " of what is left after this frame (hours are not shown).
    static std::string CountdownText(double shown);

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "PopUpTimerNotFinishedUI"; }
};

}  // namespace game
