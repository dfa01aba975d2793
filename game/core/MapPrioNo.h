#pragma once
// MapPrioNo: an authored marker tying a tile purchase, an enclosure purchase
// and a priority label together; it has no behaviour.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class MapPrioNo : public engine::Component {
public:
    engine::Ref<engine::GameObject> tilePurchase;
    engine::Ref<engine::GameObject> enclosurePurchase;
    engine::Ref<engine::GameObject> prioText;
};

}  // namespace game
