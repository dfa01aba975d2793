#pragma once
// TilePurchase: the purchase spot of a park tile, a building or any other
// content except enclosures. When its price is paid the spot raises
// OnPurchase (walkways open, obstacles dissolve), one second later reveals
// its content with confetti, sound, wobble and an analytics event, asks for
// the walkable area to be rebuilt, and hides itself. A spot without content
// is only a blocker and never comes on offer.
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/event/AtomicEvent.h"
#include "game/core/ILevelTile.h"
#include "game/park/PurchaseSpot.h"

namespace game {

class TilePurchase : public PurchaseSpot, public ILevelTile {
public:
    using SaveData = SpotSaveData<"TilePurchase+SaveData">;

    // Raised the moment a tile's remaining price reaches 0.
    static engine::AtomicEvent<TilePurchase*> OnPurchase;

    // Authored.
    bool justForCollider = false;  // forced when there is no content
    engine::Ref<engine::GameObject> tileToUnlock;
    std::vector<engine::Ref<engine::GameObject>> disableObjectList;
    float disableObjectDelay = 0.0f;
    engine::Ref<engine::Collider> wallCollider;
    engine::TemplateRef confetti;
    bool isTutorialTile = false;
    // State.
    bool unlockInterrupt = false;

    static constexpr float WakeDelay = 2.1f;

    engine::GameObject* TileToUnlock() const { return tileToUnlock.Get(); }
    bool JustForCollider() const { return justForCollider; }

    void Purchase() override;
    void ControlAfterOpening() override;
    void UnlockInterrupt(bool onOff) { unlockInterrupt = onOff; }
    const char* Kind() const override { return justForCollider ? "collider" : "tile"; }

    engine::nrbf::Value CaptureState() override { return CaptureRecord<SaveData>(); }
    void RestoreState(const engine::nrbf::Value& state) override { RestoreRecord<SaveData>(state); }

    // The level's first-frame set-up hides the content of unbought tiles.
    bool HidesContentUntilBought() const override;
    engine::GameObject* ContentToReveal() const override { return tileToUnlock.Get(); }

    TilePurchase() = default;
    TilePurchase(const TilePurchase&) = default;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TilePurchase"; }

protected:
    void RaiseOnPurchase() override { OnPurchase.Invoke(this); }

private:
    void ActivateNavmeshSurface(bool on);
    void DisableObjects();
    void ActivateDinosaurs();
    void HideDinosaurs();
    void ActivatePOIs();
    bool inert_ = false;
};

}  // namespace game
