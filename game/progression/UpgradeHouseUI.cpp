#include "game/progression/UpgradeHouseUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/PlayerData.h"
#include "game/core/SoundManager.h"
#include "game/park/WorldLabel.h"
#include "game/player/CantBuyAnimation.h"
#include "game/progression/UpgradeHouse.h"

namespace game {

UpgradeHouseUI::~UpgradeHouseUI() {
    if (label_ && hiddenToken_) label_->onHidden.Remove(hiddenToken_);
}

void UpgradeHouseUI::Awake() {
    label_ = GetComponent<WorldLabel>();
    if (label_) hiddenToken_ = label_->onHidden.Add([this] { HandleHidden(); });
}

bool UpgradeHouseUI::Showing() const { return label_ ? label_->showing : gameObject().activeInHierarchy(); }

void UpgradeHouseUI::Row(const UpgradeTrack& track, int level, engine::Button* cash, engine::Button* rv,
                         engine::Text* cashLabel, engine::Text* rvLabel) {
    if (rv) rv->gameObject().SetActive(false);
    if (cash) cash->gameObject().SetActive(false);
    if (level < track.Levels()) {
        const int cost = track.upgradeInfos[static_cast<size_t>(level)].cost;
        if (PlayerData::Cash() < cost) {
            if (rvLabel) rvLabel->text = std::to_string(cost);
            if (rv) rv->gameObject().SetActive(true);
            return;
        }
        if (cash) cash->gameObject().SetActive(true);
        if (cashLabel) cashLabel->text = cost == 0 ? FreeText : std::to_string(cost);
        return;
    }
    if (cash) cash->gameObject().SetActive(true);
    if (cashLabel) cashLabel->text = MaxText;
}

#define SAURPARK_HOUSE_ROW(TrackType, Which, CashText, RVText)                                                          \
    void UpgradeHouseUI::UpdateUI(const TrackType& track, int level) {                                                 \
        UpgradeHouse* h = upgradeHouse.Get();                                                                          \
        Row(track, level, h ? h->CashButton(UpgradeHouse::Which) : nullptr, h ? h->RVButton(UpgradeHouse::Which) : nullptr, \
            CashText.Get(), RVText.Get());                                                                             \
    }
SAURPARK_HOUSE_ROW(FollowerUpgrades, Follower, teamSizeCash, teamSizeRVCash)
SAURPARK_HOUSE_ROW(SpeedUpgrades, Speed, speedCash, speedRVCash)
SAURPARK_HOUSE_ROW(DamageUpgrades, Damage, charmCash, charmRVCash)
SAURPARK_HOUSE_ROW(CharmingRadiusUpgrades, CharmingRadius, charmingRadiusCash, charmingRadiusRVCash)
SAURPARK_HOUSE_ROW(StackCapacityUpgrades, StackCapacity, stackCapacityCash, stackCapacityRVCash)
#undef SAURPARK_HOUSE_ROW

void UpgradeHouseUI::OpenUI(float delay) {
    // The routine runs on the house: the panel's own object may be inactive.
    if (UpgradeHouse* h = upgradeHouse.Get())
        h->StartRoutine(Open(delay));
    else
        StartRoutine(Open(delay));
}

engine::Routine UpgradeHouseUI::Open(float delay) {
    engine::Ref<UpgradeHouseUI> self(this);
    co_await engine::Wait(delay);
    if (!self) co_return;
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    if (label_) label_->PopUp();
}

void UpgradeHouseUI::CantBuyAnimation(engine::Button& button) { game::CantBuyAnimation::Play(button); }

void UpgradeHouseUI::Close() {
    if (label_) label_->PopDown();
}

void UpgradeHouseUI::HandleHidden() {
    UpgradeHouse* h = upgradeHouse.Get();
    if (!h || !h->shouldInstantiateParticle) return;
    h->shouldInstantiateParticle = false;
    SoundManager::PlaySound("player_upgrade");
}

}  // namespace game
