#include "game/world/TimerFinishedUI.h"

#include <fmt/format.h>

#include "engine/platform/Preferences.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Constants.h"
#include "game/core/GameAnalytics.h"
#include "game/core/ProgressJournal.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/world/LevelUnlockedUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

TimerFinishedUI::TimerFinishedUI(const TimerFinishedUI& other)
    : engine::Component(other),
      levelUnlockedUI(other.levelUnlockedUI),
      waitTime(other.waitTime),
      rvButton(other.rvButton),
      notRVButton(other.notRVButton),
      rvButtonCash(other.rvButtonCash),
      notRVButtonCash(other.notRVButtonCash),
      tutorialEvent(other.tutorialEvent) {}

engine::Event<glm::vec3, int>& TimerFinishedUI::GetRewards() {
    static engine::Event<glm::vec3, int> event;
    return event;
}

LevelUnlockedUI* TimerFinishedUI::Panel() {
    if (!levelUnlockedUI) levelUnlockedUI = gameObject().GetComponentInParent<LevelUnlockedUI>(true);
    return levelUnlockedUI.Get();
}

bool TimerFinishedUI::TutorialRunning() {
    return engine::Preferences::GetInt(Constants::IsHomePageTutorialFinished, 0) == 0;
}

float TimerFinishedUI::RewardBase() {
    auto* data = PassiveIncomeData::instance();
    LevelUnlockedUI* panel = Panel();
    const int level = panel ? panel->Level() : -1;
    return data && level >= 0 ? data->GetDataValue(std::to_string(level)) : 0.0f;
}

int TimerFinishedUI::MakeRounded(float value) { return static_cast<int>((value + 5.0f) / 10.0f) * 10; }

int TimerFinishedUI::TutorialIncome() {
    LevelUnlockedUI* panel = Panel();
    WorldMapUIManager* screen = panel ? panel->WorldMapUIManager() : nullptr;
    WorldLevelBuilding* first = screen ? screen->Building(0) : nullptr;
    return first ? first->TutorialPassiveIncome() : 0;
}

void TimerFinishedUI::OnEnable() {
    Panel();
    int full = 0, plain = 0;
    if (TutorialRunning()) {
        full = TutorialIncome();
        plain = PlainReward(full);
    } else {
        full = RoundedReward();
        plain = PlainReward(full);
    }
    if (rvButtonCash) rvButtonCash->text = fmt::format("{0} $", full);
    if (notRVButtonCash) notRVButtonCash->text = fmt::format("GET {0} $", plain);
    if (rvButton) rvButton->gameObject().SetActive(true);
    if (notRVButton) notRVButton->gameObject().SetActive(false);
    // The plain button comes late, so the video is the first choice.
    CancelInvoke();
    Invoke(waitTime, [this] {
        if (notRVButton) notRVButton->gameObject().SetActive(true);
    });
}

bool TimerFinishedUI::Pay(const engine::Ref<engine::Button>& from, int amount, bool tutorial) {
    auto* timers = PassiveIncomeTimerManager::Instance();
    LevelUnlockedUI* panel = Panel();
    const int level = panel ? panel->Level() : -1;
    if (!timers || level < 0) return false;
    if (!tutorial && !timers->GetTimer(level).Finished.load()) return false;
    const glm::vec3 at = from ? from->transform().position() : transform().position();
    // The period restarts in the same instant as the payment: both reach
    // the disk together, and a second press pays nothing.
    ProgressJournal::Hold hold;
    timers->ResetTimer(level);
    GetRewards().Invoke(at, amount);
    return true;
}

void TimerFinishedUI::RVButtonClick() {
    const bool tutorial = TutorialRunning();
    engine::Ref<TimerFinishedUI> self(this);
    engine::AdsManager::Instance().ShowRewardedAd([self, tutorial] {
        // The video may end after the map has closed: nothing to pay then.
        if (!self) return;
        const int amount = tutorial ? self->TutorialIncome() : self->RoundedReward();
        if (!self->Pay(self->rvButton, amount, tutorial)) return;
        if (tutorial) self->tutorialEvent.Invoke();
        GameAnalytics::RewardReceived(GameAnalytics::WorldMapAD);
        if (LevelUnlockedUI* panel = self->Panel()) panel->UpdateUI();
    });
    engine::Preferences::SetInt(Constants::IsHomePageTutorialFinished, 1);
}

void TimerFinishedUI::NotRVButtonClick() {
    const bool tutorial = TutorialRunning();
    const int amount = tutorial ? TutorialIncome() / 3 : PlainReward(RoundedReward());
    if (!Pay(notRVButton, amount, tutorial)) return;
    if (tutorial) tutorialEvent.Invoke();
    engine::Preferences::SetInt(Constants::IsHomePageTutorialFinished, 1);
    if (LevelUnlockedUI* panel = Panel()) panel->UpdateUI();
}

}  // namespace game
