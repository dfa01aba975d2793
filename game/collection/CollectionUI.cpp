#include "game/collection/CollectionUI.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/collection/CollectionArea.h"
#include "game/collection/CollectionUIItem.h"
#include "game/park/WorldLabel.h"

namespace game {

void CollectionUI::Awake() {
    collectionArea = gameObject().GetComponentInParent<CollectionArea>(true);
    worldLabel = GetComponent<WorldLabel>();
    items.clear();
    for (CollectionUIItem* item : gameObject().GetComponentsInChildren<CollectionUIItem>(true)) items.emplace_back(item);
}

// The slots shown with the board: while the board comes up, its slots
// wake one by one, and each caught one counts the shown ones, so a slot
// not yet woken must count as well.
int CollectionUI::GetMaxDinoCount() const {
    if (!collectionArea || !collectionArea->uiItemParent) return 0;
    int count = 0;
    const engine::Transform& parent = collectionArea->uiItemParent->transform();
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->gameObject().activeSelf()) ++count;
    return count;
}

void CollectionUI::UpdateUI() {
    int opened = 0;
    for (const auto& item : items)
        if (item && item->isOpened) ++opened;
    if (counterText) counterText->text = fmt::format("{0}/{1}", opened, GetMaxDinoCount());
}

// The routine runs on the area: the board itself may be hidden while it waits.
void CollectionUI::OpenUI(float delayTime) {
    const int request = ++openRequest_;
    if (collectionArea)
        collectionArea->StartRoutine(OpenAfter(delayTime, request));
    else
        StartRoutine(OpenAfter(delayTime, request));
}

engine::Routine CollectionUI::OpenAfter(float delayTime, int request) {
    engine::Ref<CollectionUI> self(this);
    co_await engine::Wait(delayTime);
    if (!self || request != openRequest_) co_return;  // closed meanwhile: the keeper stepped off
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
    if (worldLabel) worldLabel->PopUp();
    else gameObject().SetActive(true);
}

void CollectionUI::CloseUI() {
    ++openRequest_;
    if (worldLabel) worldLabel->PopDown();
}

}  // namespace game
