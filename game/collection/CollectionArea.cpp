#include "game/collection/CollectionArea.h"

#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionUI.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"

namespace game {

CollectionArea::CollectionArea(const CollectionArea& other)
    : StandStillStation(other),
      waitForCatch(other.waitForCatch),
      dinosaurCatch(other.dinosaurCatch),
      enclosurePurchase(other.enclosurePurchase),
      tilePurchase(other.tilePurchase),
      triggerCollider(other.triggerCollider),
      standCircle(other.standCircle),
      uiItemParent(other.uiItemParent) {}

// A world torn down without lifecycle calls must not leave a handler behind.
CollectionArea::~CollectionArea() { OnDisable(); }

CollectionArea::Waits CollectionArea::Awaited() const {
    if (waitForCatch && dinosaurCatch) return Waits::Catch;
    if (tilePurchase) return Waits::Tile;
    if (enclosurePurchase) return Waits::Enclosure;
    return Waits::Nothing;
}

void CollectionArea::Awake() {
    collectionUI = gameObject().GetComponentInChildren<CollectionUI>(true);
    if (dinosaurCatch) awaitedType_ = static_cast<int>(dinosaurCatch->Type());
    locked_ = dinosaurCatch || enclosurePurchase || tilePurchase;
    if (locked_) SetRingOn(false);
    if (collectionUI)
        if (engine::Transform* parent = collectionUI->transform().parent()) parent->gameObject().SetActive(true);
}

// The spots and the collection have restored themselves by the first frame.
void CollectionArea::Start() {
    if (!locked_) return;
    bool happened = false;
    switch (Awaited()) {
        case Waits::Catch:
            if (auto* manager = CollectionManager::Instance(); manager && manager->DataSO())
                happened = manager->DataSO()->IsCatched(static_cast<DinosaurType>(awaitedType_));
            break;
        case Waits::Tile: happened = tilePurchase->IsPurchased(); break;
        case Waits::Enclosure: happened = enclosurePurchase->IsPurchased(); break;
        case Waits::Nothing: break;
    }
    if (happened) Open();
}

void CollectionArea::OnEnable() {
    if (listening_ != Waits::Nothing) return;
    listening_ = Awaited();
    switch (listening_) {
        case Waits::Catch: Enclosure::OnCatch().Add(this, &CollectionArea::CheckCatch); break;
        case Waits::Tile: TilePurchase::OnPurchase.Add(this, static_cast<void (CollectionArea::*)(TilePurchase*)>(&CollectionArea::CheckPurchase)); break;
        case Waits::Enclosure:
            EnclosurePurchase::OnPurchase.Add(this, static_cast<void (CollectionArea::*)(EnclosurePurchase*)>(&CollectionArea::CheckPurchase));
            break;
        case Waits::Nothing: break;
    }
}

void CollectionArea::OnDisable() {
    switch (listening_) {
        case Waits::Catch: Enclosure::OnCatch().Remove(this, &CollectionArea::CheckCatch); break;
        case Waits::Tile:
            TilePurchase::OnPurchase.Remove(this, static_cast<void (CollectionArea::*)(TilePurchase*)>(&CollectionArea::CheckPurchase));
            break;
        case Waits::Enclosure:
            EnclosurePurchase::OnPurchase.Remove(
                this, static_cast<void (CollectionArea::*)(EnclosurePurchase*)>(&CollectionArea::CheckPurchase));
            break;
        case Waits::Nothing: break;
    }
    listening_ = Waits::Nothing;
}

void CollectionArea::SetRingOn(bool on) {
    if (triggerCollider) triggerCollider->SetEnabled(on);
    if (standCircle) standCircle->SetActive(on);
}

void CollectionArea::Open() {
    locked_ = false;
    SetRingOn(true);
}

// The awaited dinosaur itself, or one of its species: a tamed wild dinosaur
// grows back as a newcomer, and whichever of them is delivered first counts.
void CollectionArea::CheckCatch(Dinosaur* dinosaur) {
    if (!locked_ || !dinosaur) return;
    if (dinosaur == dinosaurCatch.Get() || static_cast<int>(dinosaur->Type()) == awaitedType_) Open();
}

void CollectionArea::CheckPurchase(TilePurchase* purchase) {
    if (locked_ && purchase && purchase == tilePurchase.Get()) Open();
}

void CollectionArea::CheckPurchase(EnclosurePurchase* purchase) {
    if (locked_ && purchase && purchase == enclosurePurchase.Get()) Open();
}

bool CollectionArea::IsPanelOpen() const { return collectionUI && collectionUI->gameObject().activeInHierarchy(); }

void CollectionArea::OpenUI() {
    if (collectionUI) collectionUI->OpenUI(PanelOpenDelay);
}

void CollectionArea::CloseUI() {
    if (collectionUI) collectionUI->CloseUI();
}

}  // namespace game
