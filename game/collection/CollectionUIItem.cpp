#include "game/collection/CollectionUIItem.h"

#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionUI.h"

namespace game {

void CollectionUIItem::OnEnable() {
    const CollectionManager* manager = CollectionManager::Instance();
    isOpened = manager && manager->DataSO() && manager->DataSO()->IsCatched(type);
    image = GetComponent<engine::Image>();
    if (!isOpened) return;
    if (image) image->sprite = openSprite;
    if (collectionUI) collectionUI->UpdateUI();
}

}  // namespace game
