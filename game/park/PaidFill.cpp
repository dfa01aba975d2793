#include "game/park/PaidFill.h"

#include <algorithm>

#include "game/park/PurchaseSpot.h"

namespace game {

void PaidFill::LateUpdate() {
    engine::Image* image = fill.Get();
    const PurchaseSpot* spot = GetComponentInParent<PurchaseSpot>(true);
    if (!image || !spot) return;
    const float paid = spot->Cost() > 0 ? static_cast<float>(spot->Cost() - spot->CurrentCost()) / static_cast<float>(spot->Cost()) : 0.0f;
    image->SetFillAmount(std::clamp(paid, 0.0f, 1.0f));
}

}  // namespace game
