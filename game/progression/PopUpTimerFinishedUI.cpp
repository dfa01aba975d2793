#include "game/progression/PopUpTimerFinishedUI.h"

#include <fmt/format.h>

#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAnalytics.h"
#include "game/core/ProgressJournal.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomeTimerManager.h"

namespace game {

engine::Event<glm::vec3, int>& PopUpTimerFinishedUI::GetRewards() {
    static engine::Event<glm::vec3, int> event;
    return event;
}

int PopUpTimerFinishedUI::Level() const {
    // The row's index selects both the stored amount and the timer; -1 means no level, for which
    // the base is 0 and Pay refuses.
    return passiveIncomePopUp ? passiveIncomePopUp->GetLevelIndex(popUpLevel.Get()) : -1;
}

float PopUpTimerFinishedUI::RewardBase() const {
    auto* data = PassiveIncomeData::instance();
    const int level = Level();
    return data && level >= 0 ? data->GetDataValue(std::to_string(level)) : 0.0f;
}

// The cast cuts off the fraction, so adding 50 first rounds to the nearest hundred: 1249 gives
// 1200, 1250 gives 1300, and amounts from 0 to below 50 give 0.
int PopUpTimerFinishedUI::RoundToHundred(float value) { return static_cast<int>((value + 50.0f) / 100.0f) * 100; }

int PopUpTimerFinishedUI::RoundedReward() const { return RoundToHundred(RewardBase()); }

void PopUpTimerFinishedUI::OnEnable() {
    if (!popUpLevel) popUpLevel = GetComponentInParent<PopUpLevel>(true);
    if (!passiveIncomePopUp) passiveIncomePopUp = GetComponentInParent<PassiveIncomePopUp>(true);
    if (rvButtonCash) rvButtonCash->text = fmt::format("{0} $", RoundedReward());
    if (notRVButtonCash) notRVButtonCash->text = fmt::format("GET {0} $", PlainReward());
    if (rvButton) rvButton->gameObject().SetActive(true);
    if (notRVButton) notRVButton->gameObject().SetActive(false);
    // The plain button comes late, so the video is the first choice.
    CancelInvoke();
    Invoke(waitTime, [this] {
        if (notRVButton) notRVButton->gameObject().SetActive(true);
    });
}

bool PopUpTimerFinishedUI::Pay(const engine::Ref<engine::Button>& from, int amount) {
    auto* timers = PassiveIncomeTimerManager::Instance();
    const int level = Level();
    if (!timers || level < 0 || !timers->GetTimer(level).Finished.load()) return false;
    glm::vec3 at = from ? from->transform().position() : transform().position();
    // The period is over before anything is paid: a second press pays nothing.
    // Both reach the disk together.
    ProgressJournal::Hold hold;
    timers->ResetTimer(level);
    GetRewards().Invoke(at, amount);
    return true;
}

void PopUpTimerFinishedUI::RVButtonClick() {
    engine::Ref<PopUpTimerFinishedUI> self(this);
    engine::AdsManager::Instance().ShowRewardedAd([self] {
        // The video may end after the pop-up has gone: nothing to pay then.
        if (!self) return;
        // The amount is worked out when the video ends, not at the click, and the analytics event
        // is sent only if Pay succeeded.
        if (!self->Pay(self->rvButton, self->RoundedReward())) return;
        GameAnalytics::RewardReceived(GameAnalytics::PassiveIncomePopUpAD);
        if (self->passiveIncomePopUp) self->passiveIncomePopUp->UpdateUI();
    });
}

void PopUpTimerFinishedUI::NotRVButtonClick() {
    if (!Pay(notRVButton, PlainReward())) return;
    // Pay has cleared Finished, so this refresh swaps the collect panel for the countdown.
    if (passiveIncomePopUp) passiveIncomePopUp->UpdateUI();
}

}  // namespace game
