#pragma once
// CollectionArea: the ring in front of a park's collection board. Standing
// still on it opens the board (CollectionUI) a quarter second later; see
// StandStillStation for the ring's timing.
//
// An area may be locked until a given dinosaur is delivered (waitForCatch
// with dinosaurCatch), an enclosure is bought (enclosurePurchase) or a tile
// is bought (tilePurchase); the first of these that is set is the one it
// waits for. Locked, the ring's trigger and its circle are off. An area whose
// awaited purchase or species catch happened before this start opens at once,
// as neither event comes again.
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/player/StandStillStation.h"

namespace game {

class CollectionUI;
class Dinosaur;
class EnclosurePurchase;
class TilePurchase;

class CollectionArea : public StandStillStation {
public:
    // Authored (besides the ring's circleAnimator and timeToOpenUI).
    bool waitForCatch = false;
    engine::Ref<Dinosaur> dinosaurCatch;
    engine::Ref<EnclosurePurchase> enclosurePurchase;
    engine::Ref<TilePurchase> tilePurchase;
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<engine::GameObject> standCircle;
    engine::Ref<engine::GameObject> uiItemParent;  // its active children are the board's slots
    // Found when created.
    engine::Ref<CollectionUI> collectionUI;

    bool Locked() const { return locked_; }
    void Open();
    void CheckCatch(Dinosaur* dinosaur);
    void CheckPurchase(TilePurchase* purchase);
    void CheckPurchase(EnclosurePurchase* purchase);

    bool IsPanelOpen() const override;
    void OpenUI() override;
    void CloseUI() override;

    CollectionArea() = default;
    CollectionArea(const CollectionArea& other);
    ~CollectionArea() override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "CollectionArea"; }

private:
    enum class Waits { Nothing, Catch, Tile, Enclosure };
    Waits Awaited() const;
    void SetRingOn(bool on);

    bool locked_ = false;
    Waits listening_ = Waits::Nothing;
    // The awaited species, taken when created: the awaited dinosaur may be
    // tamed and replaced by its newcomer before it is delivered.
    int awaitedType_ = -1;
};

}  // namespace game
