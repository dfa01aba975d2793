#pragma once
// PopUpTimerFinishedUI: a pop-up row's collect panel. The video pays the
// period's amount rounded to the hundred; the plain button, shown after
// waitTime seconds, a third of that. Either pays only a finished period and
// starts the next one, so a period is never paid twice.
#include <string>

#include <glm/glm.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PopUpLevel.h"

namespace game {

class PopUpTimerFinishedUI : public engine::Component {
public:
    // Authored (the two parents are found when enabled if not authored).
    engine::Ref<PopUpLevel> popUpLevel;
    engine::Ref<PassiveIncomePopUp> passiveIncomePopUp;
    float waitTime = 2.0f;
    engine::Ref<engine::Button> rvButton;
    engine::Ref<engine::Button> notRVButton;
    engine::Ref<engine::Text> rvButtonCash;
    engine::Ref<engine::Text> notRVButtonCash;

    // The main interface pays these as flying coins.
    static engine::Event<glm::vec3, int>& GetRewards();

    int Level() const;
    float RewardBase() const;
    int RoundedReward() const;
    int PlainReward() const { return RoundedReward() / 3; }
    static int RoundToHundred(float value);

    void RVButtonClick();
    void NotRVButtonClick();

    PopUpTimerFinishedUI() = default;
    PopUpTimerFinishedUI(const PopUpTimerFinishedUI&) = default;

    void OnEnable() override;
    std::string TypeName() const override { return "PopUpTimerFinishedUI"; }

private:
    // Pays `amount` from `from` if the row's period has finished; false otherwise.
    bool Pay(const engine::Ref<engine::Button>& from, int amount);
};

}  // namespace game
