/*
 * Carries a purchase spot from its restored record, through the offer test and payments, to being
 * bought. RestoreChecked settles the price and the bought flag, JoinPriority counts the spot in
 * its group and subscribes it, and StartFirstCheck runs the first offer test one physics step
 * later. From then on each removal from a priority group triggers the test again. SpendMoney takes
 * the payments and, at 0, captures the record and schedules Purchase. A static list and a static
 * event both hold raw pointers to spots, so every spot must leave them before it dies.
 */
#include "game/park/PurchaseSpot.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/Vibration.h"
#include "game/park/PriorityManager.h"
#include "game/player/FollowObject.h"

namespace game {

namespace {
// Holds plain pointers without owning them; Register and Unregister are the only code here that
// changes it.
std::vector<PurchaseSpot*>& Registry() {
    static std::vector<PurchaseSpot*> spots;
    return spots;
}
const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 White{1, 1, 1, 1};
}  // namespace

const std::vector<PurchaseSpot*>& PurchaseSpot::All() { return Registry(); }

// Leaves out the registered, listening and flashing flags on purpose: the copy is in no list yet,
// and a copied true would make Register or JoinPriority skip it. The save entity is looked up anew
// in RestoreChecked.
PurchaseSpot::PurchaseSpot(const PurchaseSpot& other)
    : engine::Component(other),
      IPurchasable(other),
      ISaveable(other),
      cost(other.cost),
      onPurchaseComplete(other.onPurchaseComplete),
      priorityOrder(other.priorityOrder),
      isSkipPriority(other.isSkipPriority),
      willMakeCinematic(other.willMakeCinematic),
      UIHolder(other.UIHolder),
      mapPrio(other.mapPrio),
      coinText(other.coinText),
      triggerCollider(other.triggerCollider),
      squareImage(other.squareImage),
      currentCost(other.currentCost),
      isPurchased(other.isPurchased) {}

PurchaseSpot::~PurchaseSpot() {
    // After OnDestroy both calls find their flags cleared and do nothing; they matter when the
    // spot dies without it.
    LeavePriority();
    Unregister();
}

void PurchaseSpot::OnDestroy() {
    // The level is going: nothing static may keep this spot.
    LeavePriority();
    Unregister();
}

void PurchaseSpot::Register() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
}

void PurchaseSpot::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

glm::vec3 PurchaseSpot::Position() const {
    return coinText ? coinText->transform().position() : transform().position();
}

void PurchaseSpot::UpdateText(const std::string& text) {
    if (coinText) coinText->text = text;
}

// Expects currentCost to hold the authored price already, because without a save entity or manager
// that value simply stays.
void PurchaseSpot::RestoreChecked() {
    Register();
    if (!saveableEntity) saveableEntity = GetComponent<SaveableEntity>();
    auto* saves = SavingLoadingManager::Instance();
    if (saveableEntity && saves) {
        try {
            saves->RestoreStateObject(*saveableEntity);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": the saved record of this spot cannot be read (" + e.what() +
                                   "); it keeps its authored price",
                               this);
            // Resets both fields, whatever the failed read may have changed.
            isPurchased = false;
            currentCost = cost;
        }
    }
    const int restored = currentCost;
    // With a cost of 50, a saved 80 becomes 50 and a saved -5 becomes 0, which the next lines
    // treat as fully paid. The inner max keeps the upper bound from falling below the lower one,
    // which clamp does not allow.
    currentCost = std::clamp(currentCost, 0, std::max(cost, 0));
    if (isPurchased) currentCost = 0;
    // A spot with an authored cost of 0 is left unbought here, as nothing was ever paid for it.
    if (!isPurchased && currentCost == 0 && cost > 0) isPurchased = true;  // everything was paid
    // Only a changed price is logged; setting the bought flag alone is not.
    if (restored != currentCost)
        engine::Log::Error(gameObject().Path() + ": the saved remaining price " + std::to_string(restored) +
                               " does not fit a price of " + std::to_string(cost) + "; it is now " +
                               std::to_string(currentCost),
                           this);
}

void PurchaseSpot::Capture() {
    auto* saves = SavingLoadingManager::Instance();
    if (saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

void PurchaseSpot::ShowMapPrio(bool show) {
    if (mapPrio) mapPrio->gameObject().SetActive(show);
}

void PurchaseSpot::ShowOffer(bool trigger, bool ui, bool prio) {
    if (triggerCollider) triggerCollider->SetEnabled(trigger);
    if (UIHolder) UIHolder->SetActive(ui);
    ShowMapPrio(prio);
}

// A spot without a trigger collider is never on offer, while a missing UIHolder does not prevent
// it.
bool PurchaseSpot::OnOffer() const {
    return !isPurchased && triggerCollider && triggerCollider->enabled() && (!UIHolder || UIHolder->activeInHierarchy()) &&
           gameObject().activeInHierarchy();
}

bool PurchaseSpot::GroupOnOffer() {
    PriorityManager* pm = PriorityManager::Instance();
    const int size = pm ? static_cast<int>(pm->priortyList.size()) : 0;
    if (priorityOrder < 0 || priorityOrder >= size) {
        // The test repeats after each purchase, so the flag limits the message to one per spot.
        if (!groupError_)
            engine::Log::Error(gameObject().Path() + ": priority group " + std::to_string(priorityOrder) +
                                   " is not in the priority list (" + std::to_string(size) +
                                   " groups); the spot is not offered",
                               this);
        groupError_ = true;
        return false;
    }
    // Group 2 looks at entry 1 and is on offer once that count is 0. The range check above also
    // covers a missing manager, whose size counts as 0, so pm is valid here.
    return priorityOrder == 0 || pm->priortyList[static_cast<size_t>(priorityOrder - 1)] < 1;
}

void PurchaseSpot::SpendMoney(int amount) {
    if (isPurchased) return;
    // Overpaying is cut off at 0: with 30 left, paying 20 leaves 10, and another 20 leaves 0.
    currentCost = std::max(0, currentCost - amount);
    if (currentCost > 0) return;
    // Handlers of this event still see isPurchased as false. The capture has to follow the flag,
    // or the record would say unbought.
    RaiseOnPurchase();
    isPurchased = true;
    Capture();
    // A level unloaded meanwhile takes this delayed call with it.
    Invoke(PurchaseDelay, [this] { Purchase(); });
}

bool PurchaseSpot::ShowAvailability() {
    const bool offer = GroupOnOffer();
    // The first group shows no priority number and returns before the camera move, so
    // willMakeCinematic has no effect for it.
    if (priorityOrder == 0 && offer) {
        ShowOffer(true, true, false);
        return true;
    }
    ShowOffer(offer, offer, offer);
    if (offer && willMakeCinematic) QueueCinematic();
    return offer;
}

void PurchaseSpot::PointArrowHere() {
    if (auto* pm = PriorityManager::Instance()) pm->SetTransform(&gameObject());
}

// A skipping spot is not counted, so later groups do not wait for it, yet it still listens and
// follows its own group's state. The listening flag does not guard the count, so a second call
// would count the spot twice.
void PurchaseSpot::JoinPriority() {
    PriorityManager* pm = PriorityManager::Instance();
    if (!isSkipPriority && pm) pm->AddToPriorityList(priorityOrder);
    if (!listening_) {
        PriorityManager::onObjectRemoved().Add(this, &PurchaseSpot::Removed);
        listening_ = true;
    }
}

// Only ends the subscription; the group's count stays as it is.
void PurchaseSpot::LeavePriority() {
    if (!listening_) return;
    listening_ = false;
    PriorityManager::onObjectRemoved().Remove(this, &PurchaseSpot::Removed);
}

void PurchaseSpot::StartFirstCheck() { StartRoutine(FirstCheck()); }

engine::Routine PurchaseSpot::FirstCheck() {
    // Spots that join their groups before this step are included in the counts the first test
    // reads.
    co_await engine::NextFixedStep();
    ControlAfterOpening();
}

void PurchaseSpot::QueueCinematic() {
    // Cleared even when there is no FollowObject, so the request is made at most once.
    willMakeCinematic = false;
    if (FollowObject::instance) FollowObject::instance->DoCinematicMove(&transform(), 0.0f);
}

void PurchaseSpot::FlashRed() {
    // Calls during a running flash are dropped, so tweens do not pile up on the same label and
    // square.
    if (flashing) return;
    flashing = true;
    Vibration::VibratePeek();
    // The callbacks run later, when the spot may be gone; they check this reference instead of
    // using this.
    engine::Ref<PurchaseSpot> self = this;
    auto end = [self] {
        if (self) self->flashing = false;
    };
    if (squareImage) {
        // One second to red and one back to white, and only then is the next flash allowed. If the
        // image vanishes in between, end runs at once so the flag does not stay set.
        engine::UiTweens::Color(*squareImage, Red, FlashTime).OnComplete([self, end] {
            if (self && self->squareImage) engine::UiTweens::Color(*self->squareImage, White, FlashTime).OnComplete(end);
            else end();
        });
    } else {
        // Without a square the flag is held for the same 2 seconds.
        engine::Tweens::DelayedCall(2 * FlashTime, end);
    }
    // The label turns red and grows to 1.1 alongside the square, then returns to white and scale
    // 1; it has no part in clearing the flag.
    if (coinText) {
        engine::UiTweens::Color(*coinText, Red, FlashTime);
        engine::Tweens::Scale(coinText->transform(), FlashScale, FlashTime).OnComplete([self] {
            if (!self || !self->coinText) return;
            engine::UiTweens::Color(*self->coinText, White, FlashTime);
            engine::Tweens::Scale(self->coinText->transform(), 1.0f, FlashTime);
        });
    }
}

// The offer state is worked out at the moment of the call, and a spot without a label reports an
// empty text.
nlohmann::json PurchaseSpot::Report() const {
    return {{"name", gameObject().name()},
            {"kind", Kind()},
            {"cost", cost},
            {"currentCost", currentCost},
            {"isPurchased", isPurchased},
            {"onOffer", OnOffer()},
            {"group", priorityOrder},
            {"skipPriority", isSkipPriority},
            {"label", coinText ? coinText->text : ""}};
}

}  // namespace game
