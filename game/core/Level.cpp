/*
 * Goes through the active descendants' components once, lists those that are level tiles, and
 * deactivates the content of tiles that still hide it. Tiles already bought are listed too.
 */
#include "game/core/Level.h"

#include "game/core/ILevelTile.h"

namespace game {

void Level::Start() {
    tilePurchases.clear();
    for (auto* c : GetComponentsInChildren<engine::Component>(false)) {
        auto* tile = dynamic_cast<ILevelTile*>(c);
        if (!tile) continue;
        tilePurchases.emplace_back(c);
        if (!tile->HidesContentUntilBought()) continue;
        if (engine::GameObject* content = tile->ContentToReveal()) content->SetActive(false);
    }
}

}  // namespace game
