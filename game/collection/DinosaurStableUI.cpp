#include "game/collection/DinosaurStableUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/collection/DinosaurStable.h"
#include "game/collection/DinosaurStableUIItem.h"
#include "game/park/WorldLabel.h"
#include "game/player/PlayerMove.h"

namespace game {

void DinosaurStableUI::Awake() {
    if (!dinosaurStable) dinosaurStable = GetComponentInParent<DinosaurStable>(true);
    uiItems.clear();
    for (auto* item : GetComponentsInChildren<DinosaurStableUIItem>(true)) uiItems.emplace_back(item);
}

WorldLabel* DinosaurStableUI::Label() const { return GetComponent<WorldLabel>(); }

bool DinosaurStableUI::Showing() const {
    const WorldLabel* label = Label();
    return label ? label->showing : gameObject().activeInHierarchy();
}

void DinosaurStableUI::OnEnable() { MarkMount(); }

void DinosaurStableUI::MarkMount() {
    const PlayerMove* keeper = PlayerMove::Instance();
    selectedRide.Reset();
    for (const auto& item : uiItems) {
        if (!item) continue;
        const bool riding = keeper && item->type == keeper->CurrentRidingDinoType();
        if (riding) selectedRide = item;
        item->ChangeButtonImage(riding);
    }
}

DinosaurStableUIItem* DinosaurStableUI::SlotOf(SpecialDinosaurType type) const {
    for (const auto& item : uiItems)
        if (item && item->type == type) return item.Get();
    return nullptr;
}

// The routine runs on the stable: the panel's own object is hidden until it opens.
void DinosaurStableUI::OpenUI(float delay) {
    // Asked before the panel first woke (its holder starts hidden).
    if (!dinosaurStable) dinosaurStable = GetComponentInParent<DinosaurStable>(true);
    const int request = ++openRequest_;
    if (DinosaurStable* stable = Stable())
        stable->StartRoutine(OpenAfter(delay, request));
    else
        StartRoutine(OpenAfter(delay, request));
}

engine::Routine DinosaurStableUI::OpenAfter(float delay, int request) {
    engine::Ref<DinosaurStableUI> self(this);
    co_await engine::Wait(delay);
    if (!self || request != openRequest_) co_return;
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    if (WorldLabel* label = Label()) label->PopUp();
}

void DinosaurStableUI::Hide() {
    ++openRequest_;
    if (!gameObject().activeInHierarchy()) return;
    if (WorldLabel* label = Label())
        label->PopDown();
    else
        gameObject().SetActive(false);
}

void DinosaurStableUI::RideButton(SpecialDinosaurType type) {
    DinosaurStableUIItem* slot = SlotOf(type);
    if (!slot || slot == selectedRide.Get()) return;
    if (selectedRide) selectedRide->ChangeButtonImage(false);
    selectedRide = slot;
    slot->ChangeButtonImage(true);
    if (DinosaurStable* stable = Stable()) stable->ChangeRide(type);
}

}  // namespace game
