#pragma once
// PurchaseSpot: what the two kinds of purchase spot (TilePurchase,
// EnclosurePurchase) share: the price and what was paid, the price label and
// floor square, the red flash, the saved record's checks, and whether the
// spot is on offer in the purchase priority groups.
//
// A spot is waiting (not on offer: volume and label off), on offer, being
// paid, or bought (final; its record survives restarts).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Binding.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/RecordCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ISaveable.h"
#include "game/core/MapPrioNo.h"
#include "game/core/SaveableEntity.h"
#include "game/player/IPurchasable.h"

namespace game {

// The saved record of a spot, named "Owner+SaveData" after its kind.
template <size_t N> struct RecordTypeName {
    char text[N];
    constexpr RecordTypeName(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};
template <RecordTypeName Name> struct SpotSaveData {
    static constexpr std::string_view kNrbfType{Name.text, sizeof(Name.text) - 1};
    bool isPurchased = false;
    int32_t currentCost = 0;
    template <class F> void Fields(F& f) {
        f("isPurchased", isPurchased);
        f("currentCost", currentCost);
    }
};

class PurchaseSpot : public engine::Component, public IPurchasable, public ISaveable {
public:
    // Authored.
    int cost = 0;
    engine::CallbackList onPurchaseComplete;
    int priorityOrder = 0;
    bool isSkipPriority = false;
    bool willMakeCinematic = false;
    engine::Ref<engine::GameObject> UIHolder;  // price label and marker
    engine::Ref<MapPrioNo> mapPrio;             // the priority number label
    engine::Ref<engine::Text> coinText;         // the remaining price
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<engine::Image> squareImage;     // the floor square that flashes red

    // State.
    int currentCost = 0;  // saved
    int takenForOpen = 0;
    bool isPurchased = false;  // saved
    bool flashing = false;
    engine::Ref<SaveableEntity> saveableEntity;

    static constexpr float FlashTime = 1.0f;
    static constexpr float FlashScale = 1.1f;
    static constexpr float PurchaseDelay = 1.0f;

    // IPurchasable.
    int TakenForOpen() const override { return takenForOpen; }
    void SetTakenForOpen(int value) override { takenForOpen = value; }
    int Cost() const override { return cost; }
    int CurrentCost() const override { return currentCost; }
    void SetCurrentCost(int value) override { currentCost = value; }
    bool IsPurchased() const override { return isPurchased; }
    void SetIsPurchased(bool value) { isPurchased = value; }
    glm::vec3 Position() const override;
    void UpdateText(const std::string& text) override;
    void FlashRed() override;
    // Lowers the remaining price (never below 0); at 0 the purchase event is
    // raised, the spot is bought and captured, and its content is revealed a
    // second later (the last coin is still in the air).
    void SpendMoney(int amount) final;

    // Re-tests whether the spot is on offer (after any purchase of the level).
    virtual void ControlAfterOpening() = 0;
    virtual const char* Kind() const = 0;

    // Volume and label on (and not bought).
    bool OnOffer() const;
    nlohmann::json Report() const;
    // Every spot of the loaded levels, in creation order.
    static const std::vector<PurchaseSpot*>& All();

    PurchaseSpot() = default;
    PurchaseSpot(const PurchaseSpot& other);
    ~PurchaseSpot() override;
    void OnDestroy() override;

protected:
    // The kind's static purchase event.
    virtual void RaiseOnPurchase() = 0;
    // Shows or hides the volume, the label and the priority number for
    // whether the spot's group is on offer now (queueing the one-time camera
    // move); returns whether it is.
    bool ShowAvailability();
    void PointArrowHere();
    template <class Record> engine::nrbf::Value CaptureRecord() const {
        Record d;
        d.isPurchased = isPurchased;
        d.currentCost = currentCost;
        return engine::nrbf::ToRecord(d);
    }
    template <class Record> void RestoreRecord(const engine::nrbf::Value& state) {
        Record d = engine::nrbf::FromRecord<Record>(state);
        isPurchased = d.isPurchased;
        currentCost = d.currentCost;
    }
    // The record, checked: the remaining price within 0..cost and a bought
    // spot owing nothing. A record that does not fit is logged and the spot
    // keeps its authored state. Call after currentCost = cost.
    void RestoreChecked();
    void Capture();
    void ShowOffer(bool trigger, bool ui, bool prio);
    void ShowMapPrio(bool show);
    // Whether this spot's group may come on offer now; a group outside the
    // priority list never does (logged once).
    bool GroupOnOffer();
    void JoinPriority();     // counts the spot in its group, listens for purchases
    void LeavePriority();    // stops listening
    void StartFirstCheck();  // one physics step after the first frame
    void Track() { Register(); }  // listed in the dump without a record (a blocker)
    void QueueCinematic();
    void Removed() { ControlAfterOpening(); }

private:
    engine::Routine FirstCheck();
    void Register();
    void Unregister();
    bool registered_ = false;
    bool listening_ = false;
    bool groupError_ = false;
};

}  // namespace game
