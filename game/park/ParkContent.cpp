#include "game/park/ParkContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/park/EnclosureDataManager.h"
#include "game/park/EnclosurePurchaseDataSO.h"

namespace game {

void RegisterParkContent(engine::ComponentRegistry& registry) {
    if (registry.Find("EnclosureDataManager")) return;

    registry.Record<EnclosurePurchaseData>("EnclosurePurchaseData")
        .Field("type", &EnclosurePurchaseData::type)
        .Field("isPurchased", &EnclosurePurchaseData::isPurchased);
    registry.Asset<EnclosurePurchaseDataSO>("EnclosurePurchaseDataSO")
        .Field("enclosurePurchaseDatas", &EnclosurePurchaseDataSO::enclosurePurchaseDatas);
    registry.Component<EnclosureDataManager>("EnclosureDataManager").Field("purchaseData", &EnclosureDataManager::purchaseData);
}

}  // namespace game
