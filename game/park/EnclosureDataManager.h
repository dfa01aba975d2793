#pragma once
// EnclosureDataManager: the species flags of the loaded park level. Buying an
// enclosure sets its species' flag; the keeper asks the flags (through the
// species gate) before charming a wild dinosaur.
//
// Saved under "EnclosureDataManager" as the array of the asset's entries. The
// array goes into the save system's memory map the moment a flag changes, so
// leaving the level (the copy is destroyed) and entering it again restores the
// latest flags, not the ones read from the file at start.
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DinosaurType.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/park/EnclosurePurchaseDataSO.h"
#include "game/player/SpeciesGate.h"

namespace game {

class EnclosureDataManager : public engine::Component, public ISaveable, public ISpeciesGate {
public:
    // The manager of the loaded level, or null.
    static EnclosureDataManager* Instance();

    engine::Ref<EnclosurePurchaseDataSO> purchaseData;  // authored
    engine::Ref<SaveableEntity> saveableEntity;           // found on the same object

    EnclosurePurchaseDataSO* PurchaseData() const { return purchaseData.Get(); }

    // An enclosure of this species was bought: its flag is set and the flags
    // are captured into the memory map. The enclosure spot's purchase event
    // calls this with the species of the enclosure it reveals.
    void CheckPurchase(DinosaurType type);

    bool IsPurchased(DinosaurType type) const;
    bool IsSpeciesPurchased(DinosaurType type) const override { return IsPurchased(type); }

    engine::nrbf::Value CaptureState() override;
    // An EnclosurePurchaseData array; anything else (null included) throws.
    void RestoreState(const engine::nrbf::Value& state) override;

    // [{type, isPurchased}] for the state dump.
    nlohmann::json Report() const;

    EnclosureDataManager() = default;
    EnclosureDataManager(const EnclosureDataManager&) = default;
    ~EnclosureDataManager() override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CheckEnclosurePurchase(class EnclosurePurchase* purchase);
    bool listening_ = false;
};

}  // namespace game
