#include "game/park/TrackShop.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/PreviewRequests.h"
#include "game/core/ProgressJournal.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/park/TrackShopUI.h"
#include "game/player/PlayerMoneyManager.h"

namespace game {

bool TrackShop::IsPanelOpen() const {
    TrackShopUI* ui = Panel();
    return ui && ui->gameObject().activeInHierarchy();
}

void TrackShop::OpenUI() {
    TrackShopUI* ui = Panel();
    if (!ui) return;
    UpdateUI();
    shownCash_ = PlayerData::Cash();
    ui->OpenUI(PanelOpenDelay);
}

void TrackShop::CloseUI() {
    if (TrackShopUI* ui = Panel()) ui->Hide();
}

void TrackShop::Update() {
    TrackShopUI* ui = Panel();
    if (!ui || !ui->Open()) return;
    const int cash = PlayerData::Cash();
    if (cash == shownCash_) return;
    shownCash_ = cash;
    RefreshForCash();
}

void TrackShop::WakePanel(engine::Component& panel) {
    engine::Transform* parent = panel.transform().parent();
    engine::GameObject& holder = parent ? parent->gameObject() : panel.gameObject();
    const bool was = holder.activeSelf();
    holder.SetActive(false);
    holder.SetActive(was);
}

// The button is tested again after the wait, since it may have been destroyed in the meantime.
engine::Routine TrackShop::CoolDown(engine::Ref<engine::Button> button) {
    if (button) button->interactable = false;
    co_await engine::Wait(ButtonCoolDown);
    if (button) button->interactable = true;
}

void TrackShop::BuyWithCash(int track) {
    // The previous purchase's counter run-down ends at once.
    engine::Tweens::Complete(PlayerMoneyManager::UpgradeHouseTweenId);
    SoundManager::PlaySound("button");
    // The tapped button is this track's cash button.
    engine::Button* button = CashButtonAt(track);
    if (button) StartRoutine(CoolDown(engine::Ref<engine::Button>(button)));
    const UpgradeTrack& info = TrackAt(track);
    const int level = LevelAt(track);
    if (level >= info.Levels()) return;
    const int cost = info.upgradeInfos[static_cast<size_t>(level)].cost;
    const std::string why = WhyNotSold(track);
    if (!why.empty()) engine::Log::Error(gameObject().Path() + ": " + why, this);
    if (!why.empty() || PlayerData::Cash() < cost) {
        if (TrackShopUI* ui = Panel(); button && ui) ui->CantBuyAnimation(*button);
        Vibration::VibratePop();
        return;
    }
    ProgressJournal::Hold hold;  // paid and raised together
    Pay(cost);
    Apply(track, true);
}

void TrackShop::BuyWithVideo(int track) {
    rewardIndex = track;
    // The shop can disappear while the video plays, so the callback holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<TrackShop> self(this);
    // The callback keeps its own track: another video asked for meanwhile
    // must not turn this reward into an upgrade of the other track.
    engine::AdsManager::Instance().ShowRewardedAd([self, track] {
        if (!self) return;
        GameAnalytics::RewardReceived(self->RewardPlacement());
        self->ApplyReward(track);
    });
}

void TrackShop::ApplyReward(int track) {
    // The range is checked here because RowAt answers an index past the last with the last track;
    // without the check a wrong index would upgrade that track.
    if (track < 0 || track >= TrackCount()) return;
    // A cash purchase during the video may have bought the last level.
    if (LevelAt(track) >= TrackAt(track).Levels() || !WhyNotSold(track).empty()) return;
    Apply(track, false);
}

void TrackShop::ShowConfetti() {
    if (uiConfetti) PreviewRequests::OnShowInOwnImage.Invoke(uiConfetti);
}

void TrackShop::Apply(int track, bool withCash) {
    const int level = LevelAt(track);
    RaiseAt(track, TrackAt(track).upgradeInfos[static_cast<size_t>(level)].amount);
    ShowConfetti();
    LevelRefAt(track) = level + 1;
    LevelBought(track, withCash);
    Vibration::VibratePeek();
    UpdateUI();
    shownCash_ = PlayerData::Cash();
    shouldInstantiateParticle = true;
}

void TrackShop::ClampLevels() {
    for (int t = 0; t < TrackCount(); ++t) {
        int& level = LevelRefAt(t);
        const int levels = TrackAt(t).Levels();
        // The upper bound is the number of levels and not the last index, since a sold-out track
        // is valid: with 5 levels a saved 7 becomes 5, and a saved -1 becomes 0.
        const int clamped = std::clamp(level, 0, levels);
        if (clamped != level)
            engine::Log::Error(gameObject().Path() + ": the saved level " + std::to_string(level) + " of upgrade track " +
                                   std::to_string(t) + " does not fit its " + std::to_string(levels) +
                                   " levels; it is now " + std::to_string(clamped),
                               this);
        level = clamped;
    }
}

void TrackShop::Start() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) {
        try {
            saves->RestoreStateObject(*saveableEntity);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": the saved upgrade levels cannot be read (" + e.what() +
                                   "); they start from level 0",
                               this);
            // All counters are reset, whatever the failed restore may have written before it
            // threw.
            for (int t = 0; t < TrackCount(); ++t) LevelRefAt(t) = 0;
        }
    }
    ClampLevels();
    std::vector<int> order(ReplayOrder().begin(), ReplayOrder().end());
    if (order.empty())
        for (int t = 0; t < TrackCount(); ++t) order.push_back(t);
    // Each owned level is raised separately, so a track at level 3 sends the amounts at indices 0,
    // 1 and 2. A track left out of a non-empty replay order is not replayed.
    for (int t : order) {
        const UpgradeTrack& info = TrackAt(t);
        for (int k = 0; k < LevelAt(t); ++k) RaiseAt(t, info.upgradeInfos[static_cast<size_t>(k)].amount);
    }
}

void TrackShop::CaptureOnce() {
    // The first call wins, and the flag is set even when there is no manager or entity to capture
    // with.
    if (captured_) return;
    captured_ = true;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->CaptureStateObject(*saveableEntity);
}

nlohmann::json TrackShop::ShopReport(const char* video, const nlohmann::json& hidden) const {
    auto label = [](engine::Button* b) -> std::string {
        if (!b) return "";
        auto* text = b->gameObject().GetComponentInChildren<engine::Text>(true);
        return text ? text->text : "";
    };
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json rows = nlohmann::json::array();
    for (int t = 0; t < TrackCount(); ++t) {
        levels.push_back(LevelAt(t));
        engine::Button* cash = CashButtonAt(t);
        engine::Button* rv = RVButtonAt(t);
        // The buttons' own active flags are read, not their state in the hierarchy, so the rows
        // are reported properly while the panel is closed.
        if (cash && cash->gameObject().activeSelf())
            rows.push_back({{"visible", "cash"}, {"label", label(cash)}});
        else if (rv && rv->gameObject().activeSelf())
            rows.push_back({{"visible", video}, {"label", label(rv)}});
        else
            rows.push_back({{"visible", hidden}, {"label", ""}});
    }
    return {{"levels", levels}, {"panelOpen", IsPanelOpen()}, {"rows", rows}};
}

}  // namespace game
