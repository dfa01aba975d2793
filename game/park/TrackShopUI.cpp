#include "game/park/TrackShopUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/PlayerData.h"
#include "game/park/TrackShop.h"
#include "game/park/WorldLabel.h"
#include "game/player/CantBuyAnimation.h"

namespace game {

namespace {
void Show(engine::Button* b, bool on) {
    if (b) b->gameObject().SetActive(on);
}
}  // namespace

void TrackShopUI::Awake() { label_ = GetComponent<WorldLabel>(); }

// The label is looked up on demand as well as in Awake, because a panel whose object starts hidden
// may be asked for it before it has woken.
WorldLabel* TrackShopUI::Label() {
    if (!label_) label_ = GetComponent<WorldLabel>();
    return label_.Get();
}

bool TrackShopUI::Showing() const { return label_ ? label_->showing : gameObject().activeInHierarchy(); }

void TrackShopUI::ShowRow(int track, const UpgradeTrack& info, int level, engine::Text* cashLabel,
                          engine::Text* rvLabel) {
    TrackShop* shop = Shop();
    engine::Button* cash = shop ? shop->CashButtonAt(track) : nullptr;
    engine::Button* rv = shop ? shop->RVButtonAt(track) : nullptr;
    // Both buttons are hidden first, so that each branch below has to show just one.
    Show(rv, false);
    Show(cash, false);
    if (level < info.Levels()) {
        const int cost = info.upgradeInfos[static_cast<size_t>(level)].cost;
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

// The routine runs on the shop: the panel's own object may be hidden.
void TrackShopUI::OpenUI(float delay) {
    const int request = ++openRequest_;
    if (TrackShop* shop = Shop())
        shop->StartRoutine(OpenAfter(delay, request));
    else
        StartRoutine(OpenAfter(delay, request));
}

engine::Routine TrackShopUI::OpenAfter(float delay, int request) {
    engine::Ref<TrackShopUI> self(this);
    co_await engine::Wait(delay);
    // Hidden meanwhile (the keeper stepped off the ring), or asked again.
    if (!self || request != openRequest_) co_return;
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    if (WorldLabel* label = Label()) label->PopUp();
}

void TrackShopUI::Hide() {
    ++openRequest_;
    if (gameObject().activeInHierarchy()) PopDown();
}

bool TrackShopUI::Open() const { return gameObject().activeInHierarchy() && Showing(); }

void TrackShopUI::PopDown() {
    if (WorldLabel* label = Label())
        label->PopDown();
    else
        gameObject().SetActive(false);
}

void TrackShopUI::CantBuyAnimation(engine::Button& button) { game::CantBuyAnimation::Play(button); }

}  // namespace game
