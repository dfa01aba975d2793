#pragma once
// WorldLevelBuilding: one park level's building on the world map; the k-th
// building (0-based) belongs to park level k. A level opens in two steps: its
// requirement is met once enough species of the previous level's collection
// are caught, and it is bought with cash. A level that requires nothing is
// bought from the start.
//
// Saved under "WorldLevelBuilding" as "WorldLevelBuilding+SaveData"
// {isPurchased}. A purchase goes into the save system's memory map at once,
// so a kill after buying never takes the level back while the cash stays
// spent, and leaving the map (which hides the building) keeps it. The saved
// flag is taken when the building is created, before the map shows it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"

namespace game {

class WorldLevelBuilding : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "WorldLevelBuilding+SaveData";
        bool isPurchased = false;
        template <class F> void Fields(F& f) { f("isPurchased", isPurchased); }
    };

    // Authored.
    int32_t requirementToCatch = 0;  // species caught in the previous level; 0: bought from the start
    int32_t purchaseAmount = 0;      // coins
    engine::Ref<::game::DinosaurCaptureDataSO> dinosaurCaptureDataSO;  // this level's collection
    engine::Ref<engine::GameObject> lockedItem;                // hidden once the requirement is met
    int32_t tutorialPassiveIncome = 0;  // coins the home page tutorial's first collection pays
    // State.
    bool isPurchased = false;
    engine::Ref<SaveableEntity> saveableEntity;

    int32_t RequirementToCatch() const { return requirementToCatch; }
    int32_t PurchaseAmount() const { return purchaseAmount; }
    ::game::DinosaurCaptureDataSO* DinosaurCaptureDataSO() const { return dinosaurCaptureDataSO.Get(); }
    int32_t TutorialPassiveIncome() const { return tutorialPassiveIncome; }

    // Whether `collection` (the previous level's) has caught enough species;
    // when it has, the lock on the building is hidden.
    bool CheckUnlocked(const ::game::DinosaurCaptureDataSO* collection);
    // Takes the saved flag if that has not happened yet: the world map asks
    // before the building has ever been shown.
    bool IsPurchased();
    void Purchase();

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    WorldLevelBuilding() = default;
    WorldLevelBuilding(const WorldLevelBuilding& other)
        : engine::Component(other),
          ISaveable(),
          requirementToCatch(other.requirementToCatch),
          purchaseAmount(other.purchaseAmount),
          dinosaurCaptureDataSO(other.dinosaurCaptureDataSO),
          lockedItem(other.lockedItem),
          tutorialPassiveIncome(other.tutorialPassiveIncome) {}

    void Awake() override;
    std::string TypeName() const override { return "WorldLevelBuilding"; }

private:
    void Restore();
    bool restored_ = false;
};

}  // namespace game
