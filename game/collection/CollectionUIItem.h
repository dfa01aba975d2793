#pragma once
// CollectionUIItem: one species slot on a collection board. Each time the
// board shows, the slot asks the loaded level's collection whether its
// species is caught; a caught one shows the species' picture and counts on
// the board, an uncaught one keeps its authored picture.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/core/DinosaurType.h"

namespace game {

class CollectionUI;

class CollectionUIItem : public engine::Component {
public:
    // Authored.
    DinosaurType type = DinosaurType::Brachiosaurus;
    engine::Ref<CollectionUI> collectionUI;
    std::string openSprite;  // the species' picture, shown once caught
    // State.
    engine::Ref<engine::Image> image;  // on the same object
    bool isOpened = false;

    CollectionUIItem() = default;
    CollectionUIItem(const CollectionUIItem& other)
        : engine::Component(other), type(other.type), collectionUI(other.collectionUI), openSprite(other.openSprite) {}

    void OnEnable() override;
    std::string TypeName() const override { return "CollectionUIItem"; }
};

}  // namespace game
