#pragma once
// MapPrioNo: an authored marker tying a tile purchase, an enclosure purchase
// and a priority label together; it has no behaviour. The purchases are held
// as the objects carrying them: their components belong to the park, which
// builds on this folder and not the other way round.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

class MapPrioNo : public engine::Component {
public:
    engine::Ref<engine::GameObject> tilePurchase;
    engine::Ref<engine::GameObject> enclosurePurchase;
    engine::Ref<engine::Text> prioText;
};

}  // namespace game
