#pragma once
// EnclosurePurchase: the purchase spot of an enclosure. When its price is
// paid it raises OnPurchase (the species' flag is set, walkways open,
// obstacles dissolve) and one second later reveals the enclosure, which then
// greets its new species.
#include <string>

#include "engine/event/AtomicEvent.h"
#include "game/park/Enclosure.h"
#include "game/park/PurchaseSpot.h"

namespace game {

class EnclosurePurchase : public PurchaseSpot {
public:
    using SaveData = SpotSaveData<"EnclosurePurchase+SaveData">;

    // Raised the moment an enclosure's remaining price reaches 0.
    static engine::AtomicEvent<EnclosurePurchase*> OnPurchase;

    engine::Ref<Enclosure> enclosureToUnlock;  // authored
    Enclosure* EnclosureToUnlock() const { return enclosureToUnlock.Get(); }

    void Purchase() override;
    void ControlAfterOpening() override;
    // Marks the worker-hiring tutorial as started (bound to authored callbacks).
    void WorkerHiringTutorialStart();
    const char* Kind() const override { return "enclosure"; }

    engine::nrbf::Value CaptureState() override { return CaptureRecord<SaveData>(); }
    void RestoreState(const engine::nrbf::Value& state) override { RestoreRecord<SaveData>(state); }

    EnclosurePurchase() = default;
    EnclosurePurchase(const EnclosurePurchase&) = default;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "EnclosurePurchase"; }

protected:
    void RaiseOnPurchase() override { OnPurchase.Invoke(this); }

private:
    void KeepKeeperOutside(Enclosure& enclosure);
};

}  // namespace game
