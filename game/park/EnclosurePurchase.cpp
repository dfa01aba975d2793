/*
 * Keeps an enclosure hidden until its spot is bought. Awake restores the saved state and either
 * opens the enclosure and retires the spot, or hides the enclosure and shows the price. Purchase
 * later makes the same switch in play, with sound, vibration, analytics and callbacks added.
 */
#include "game/park/EnclosurePurchase.h"

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/park/PriorityManager.h"

namespace game {

engine::AtomicEvent<EnclosurePurchase*> EnclosurePurchase::OnPurchase;

void EnclosurePurchase::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    // The full price goes in first, so that RestoreChecked works on top of it and a spot without a
    // saved record starts from cost.
    currentCost = cost;
    RestoreChecked();
    if (isPurchased) {
        if (enclosureToUnlock) {
            enclosureToUnlock->gameObject().SetActive(true);
            enclosureToUnlock->SetIsPurchased(true);
        }
        // A spot that is already bought returns before JoinPriority, so it takes no place in the
        // purchase order.
        ShowMapPrio(false);
        gameObject().SetActive(false);
        return;
    }
    JoinPriority();
    if (enclosureToUnlock) enclosureToUnlock->gameObject().SetActive(false);
    ShowMapPrio(false);
    UpdateText(std::to_string(currentCost));
}

void EnclosurePurchase::Start() {
    if (!isPurchased) StartFirstCheck();
}

void EnclosurePurchase::OnDestroy() {
    Capture();
    PurchaseSpot::OnDestroy();
}

void EnclosurePurchase::ControlAfterOpening() {
    if (isPurchased) return;
    if (ShowAvailability() && !isSkipPriority) PointArrowHere();
}

void EnclosurePurchase::Purchase() {
    Capture();
    if (enclosureToUnlock)
        GameAnalytics::PurchaseStarted(PlayerData::CurrentLevel(), enclosureToUnlock->gameObject().name());
    SoundManager::PlaySound("buy_enclosure");
    Vibration::VibratePeek();
    if (enclosureToUnlock) {
        // Awake switched this object off, so it is made active before OnPurchase runs on it.
        enclosureToUnlock->gameObject().SetActive(true);
        enclosureToUnlock->OnPurchase();
        enclosureToUnlock->SetIsPurchased(true);
    }
    onPurchaseComplete.Invoke();
    if (!isSkipPriority)
        if (auto* pm = PriorityManager::Instance()) pm->RemoveFromList(priorityOrder);
    gameObject().SetActive(false);
}

void EnclosurePurchase::WorkerHiringTutorialStart() {
    engine::Preferences::SetInt(PreferenceKeys::WorkerHiredTutorialStarted, 1);
    // Written out at once, without waiting for a later save.
    engine::Preferences::Save();
}

}  // namespace game
