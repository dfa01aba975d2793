#include "game/collection/DinosaurStableUIItem.h"

#include "engine/scene/GameObject.h"
#include "game/collection/DinosaurStable.h"
#include "game/collection/DinosaurStableUI.h"

namespace game {

void DinosaurStableUIItem::Awake() {
    if (!stableUI) stableUI = GetComponentInParent<DinosaurStableUI>(true);
    TakeButton();
}

void DinosaurStableUIItem::TakeButton() {
    if (!button) button = GetComponentInChildren<engine::Button>(true);
}

bool DinosaurStableUIItem::Available() const {
    const DinosaurStable* stable = stableUI ? stableUI->Stable() : nullptr;
    const SpecialDinosaurCaptureDataSO* data = stable ? stable->DataSO() : nullptr;
    return data && data->IsCatched(type);
}

void DinosaurStableUIItem::OnEnable() {
    TakeButton();
    const bool caught = Available();
    if (button) button->gameObject().SetActive(caught);
    if (caught && dinoImage && !openedImage.empty()) dinoImage->sprite = openedImage;
}

void DinosaurStableUIItem::Start() {
    TakeButton();
    if (!button || listened_) return;
    listened_ = button;
    engine::Ref<DinosaurStableUIItem> self(this);
    clickToken_ = button->AddListener([self] {
        if (self && self->stableUI) self->stableUI->RideButton(self->type);
    });
}

void DinosaurStableUIItem::OnDestroy() {
    if (listened_) listened_->RemoveListener(clickToken_);
}

void DinosaurStableUIItem::ChangeButtonImage(bool isRiding) {
    TakeButton();
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) {
        const std::string& sprite = isRiding ? ridingButtonImage : rideButtonImage;
        if (!sprite.empty()) image->sprite = sprite;
    }
    button->interactable = !isRiding;
}

nlohmann::json DinosaurStableUIItem::Report() const {
    const bool shown = button && button->gameObject().activeInHierarchy();
    return {{"type", std::string(SpecialDinosaurTypeName(type))},
            {"available", Available()},
            {"button", shown},
            {"riding", button && !button->interactable},
            {"picture", dinoImage ? nlohmann::json(dinoImage->sprite) : nlohmann::json(nullptr)}};
}

}  // namespace game
