#include "game/progression/PassiveIncomePopUp.h"

#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/PopUpTimerNotFinishedUI.h"

namespace game {

std::function<bool(int)>& PassiveIncomePopUp::IsLevelPurchased() {
    // One function shared by all pop-ups, returned by reference so that the answer can be assigned
    // from outside. It is empty until then, hence the tests before each call.
    static std::function<bool(int)> answer;
    return answer;
}

void PassiveIncomePopUp::Awake() {
    levels.clear();
    if (!levelParent) return;
    // A child without a PopUpLevel is skipped and takes no index, so the rows after it move up one
    // level.
    for (auto& child : levelParent->children())
        if (auto* row = child->GetComponent<PopUpLevel>()) levels.emplace_back(row);
}

void PassiveIncomePopUp::OnEnable() { UpdateUI(); }

namespace {
// Row 0 is always shown; the others for the levels the world map says are bought.
bool RowShown(int level) { return level == 0 || (PassiveIncomePopUp::IsLevelPurchased() && PassiveIncomePopUp::IsLevelPurchased()(level)); }
}  // namespace

bool PassiveIncomePopUp::AnyFinished() {
    auto* timers = PassiveIncomeTimerManager::Instance();
    if (!timers) return false;
    for (int i = 0; i < static_cast<int>(timers->Timers().size()); ++i)
        if (RowShown(i) && timers->Timers()[static_cast<size_t>(i)]->Finished.load()) return true;
    return false;
}

void PassiveIncomePopUp::UpdateUI() {
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) ShowRow(i, RowShown(i));
}

void PassiveIncomePopUp::UpdateUI(int level) {
    if (level < 0 || level >= static_cast<int>(levels.size())) return;
    const bool bought = level == 0 ? (!IsLevelPurchased() || IsLevelPurchased()(0)) : (IsLevelPurchased() && IsLevelPurchased()(level));
    ShowRow(level, bought);
}

void PassiveIncomePopUp::ShowRow(int i, bool bought) {
    PopUpLevel* row = levels[static_cast<size_t>(i)].Get();
    if (!row) return;
    row->gameObject().SetActive(bought);
    if (!bought) return;
    auto* timers = PassiveIncomeTimerManager::Instance();
    // GetTimer creates a timer for a level that has none; being unfinished, it selects the
    // countdown, as does an absent manager.
    const bool finished = timers && timers->GetTimer(i).Finished.load();
    // Switch the panel that goes away off first, so the one shown is enabled afresh.
    auto* collect = row->GetComponentInChildren<PopUpTimerFinishedUI>(true);
    auto* countdown = row->GetComponentInChildren<PopUpTimerNotFinishedUI>(true);
    if (finished) {
        if (countdown) countdown->gameObject().SetActive(false);
        if (collect) collect->gameObject().SetActive(true);
    } else {
        if (collect) collect->gameObject().SetActive(false);
        if (countdown) countdown->gameObject().SetActive(true);
    }
}

int PassiveIncomePopUp::GetLevelIndex(const PopUpLevel* level) const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].Get() == level) return static_cast<int>(i);
    return -1;
}

void PassiveIncomePopUp::Close() { gameObject().SetActive(false); }

}  // namespace game
