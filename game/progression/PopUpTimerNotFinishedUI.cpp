/*
 * Shows the time left of the pop-up row this component sits in. Each frame the row's level index
 * is looked up and the timer manager's time left becomes text. Once nothing is left and the period
 * has finished, the pop-up is told to refresh that level.
 */
#include "game/progression/PopUpTimerNotFinishedUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/time/Time.h"
#include "game/progression/PassiveIncomeTimerManager.h"

namespace game {

void PopUpTimerNotFinishedUI::OnEnable() {
    if (!popUpLevel) popUpLevel = GetComponentInParent<PopUpLevel>(true);
    if (!passiveIncomePopUp) passiveIncomePopUp = GetComponentInParent<PassiveIncomePopUp>(true);
}

void PopUpTimerNotFinishedUI::Update() {
    auto* timers = PassiveIncomeTimerManager::Instance();
    if (!timers || !passiveIncomePopUp) return;
    const int level = passiveIncomePopUp->GetLevelIndex(popUpLevel.Get());
    if (level < 0) return;
    UpdateUI(timers->GetTimeLeft(level));
}

// The fraction of a second is dropped and whole hours fall away: 3725.9 gives 3725, then 62 % 60 =
// 2 and 3725 % 60 = 5, so "02 m : 05 s ".
std::string PopUpTimerNotFinishedUI::CountdownText(double shown) {
    const long total = static_cast<long>(shown);
    return fmt::format("{:02} m : {:02} s ", (total / 60) % 60, total % 60);
}

void PopUpTimerNotFinishedUI::UpdateUI(double timer) {
    const double shown = std::max(0.0, timer - static_cast<double>(engine::Time::deltaTime()));
    if (timerCountText) timerCountText->text = CountdownText(shown);
    if (shown <= 0.0 && passiveIncomePopUp) {
        auto* timers = PassiveIncomeTimerManager::Instance();
        const int level = passiveIncomePopUp->GetLevelIndex(popUpLevel.Get());
        // Only a finished period switches the row; a never-started timer
        // (negative time left) stays on its countdown.
        if (timers && level >= 0 && timers->GetTimer(level).Finished.load()) passiveIncomePopUp->UpdateUI(level);
    }
}

}  // namespace game
