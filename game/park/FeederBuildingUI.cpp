#include "game/park/FeederBuildingUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/PlayerData.h"
#include "game/park/FeederBuildingUpgrades.h"
#include "game/park/WorldLabel.h"
#include "game/player/CantBuyAnimation.h"

namespace game {

namespace {
void Show(engine::Button* b, bool on) {
    if (b) b->gameObject().SetActive(on);
}
}  // namespace

void FeederBuildingUI::Awake() { label_ = GetComponent<WorldLabel>(); }

void FeederBuildingUI::UpdateRow(const UpgradeTrack& track, int level, engine::Button* cash, engine::Button* rv,
                                 engine::Text* cashLabel, engine::Text* rvLabel) {
    Show(cash, false);
    Show(rv, false);
    if (level < track.Levels()) {
        const int cost = track.upgradeInfos[static_cast<size_t>(level)].cost;
        if (PlayerData::Cash() < cost) {
            if (rvLabel) rvLabel->text = std::to_string(cost);
            Show(rv, true);
            return;
        }
        Show(cash, true);
        if (cashLabel) cashLabel->text = cost == 0 ? FreeText : std::to_string(cost);
        return;
    }
    Show(cash, true);
    if (cashLabel) cashLabel->text = MaxText;
}

void FeederBuildingUI::UpdateUI(const HireWorkerUpgrades& track, int level) {
    auto* s = feederBuildingUpgrades.Get();
    UpdateRow(track, level, s ? s->hireWorkerButton.Get() : nullptr, s ? s->hireWorkerRVButton.Get() : nullptr,
              hireWorkerCash.Get(), hireWorkerRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const WorkerSpeedUpgrades& track, int level) {
    auto* s = feederBuildingUpgrades.Get();
    UpdateRow(track, level, s ? s->workerSpeedButton.Get() : nullptr, s ? s->workerSpeedRVButton.Get() : nullptr,
              workerSpeedCash.Get(), workerSpeedRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const WorkerCapacityUpgrades& track, int level) {
    auto* s = feederBuildingUpgrades.Get();
    UpdateRow(track, level, s ? s->workerCapacityButton.Get() : nullptr,
              s ? s->workerCapacityRVButton.Get() : nullptr, workerCapacityCash.Get(), workerCapacityRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const FoodProductionUpgrades& track, int level) {
    auto* s = feederBuildingUpgrades.Get();
    UpdateRow(track, level, s ? s->foodProductionButton.Get() : nullptr,
              s ? s->foodProductionRVButton.Get() : nullptr, foodProductionCash.Get(), foodProductionRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const FoodCapacityUpgrades& track, int level) {
    auto* s = feederBuildingUpgrades.Get();
    UpdateRow(track, level, s ? s->foodCapacityButton.Get() : nullptr, s ? s->foodCapacityRVButton.Get() : nullptr,
              foodCapacityCash.Get(), foodCapacityRVCash.Get());
}

// The routine runs on the station: the panel's own object may be hidden.
void FeederBuildingUI::OpenUI(float delay) {
    if (auto* s = feederBuildingUpgrades.Get())
        s->StartRoutine(OpenAfter(delay));
    else
        StartRoutine(OpenAfter(delay));
}

engine::Routine FeederBuildingUI::OpenAfter(float delay) {
    engine::Ref<FeederBuildingUI> self(this);
    co_await engine::Wait(delay);
    if (!self) co_return;
    if (auto* parent = transform().parent()) parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    if (!label_) label_ = GetComponent<WorldLabel>();
    if (label_) label_->PopUp();
}

void FeederBuildingUI::CloseUI() {
    if (!label_) label_ = GetComponent<WorldLabel>();
    if (label_)
        label_->PopDown();
    else
        gameObject().SetActive(false);
}

void FeederBuildingUI::CantBuyAnimation(engine::Button& button) { game::CantBuyAnimation::Play(button); }

}  // namespace game
