#include "game/collection/SpecialDinosaurContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/collection/DinosaurStable.h"
#include "game/collection/DinosaurStableUI.h"
#include "game/collection/DinosaurStableUIItem.h"
#include "game/collection/SpecialDinosaurCaptureDataSO.h"
#include "game/collection/SpecialDinosaurCaptureManager.h"

namespace game {

void RegisterSpecialDinosaurContent(engine::ComponentRegistry& registry) {
    if (registry.Find("SpecialDinosaurCaptureManager")) return;
    registry.Record<SpecialDinosaurCaptureData>("SpecialDinosaurCaptureData")
        .Field("type", &SpecialDinosaurCaptureData::type)
        .Field("isCatched", &SpecialDinosaurCaptureData::isCatched);
    registry.Asset<SpecialDinosaurCaptureDataSO>("SpecialDinosaurCaptureDataSO")
        .Field("specialDinosaurDatas", &SpecialDinosaurCaptureDataSO::specialDinosaurDatas);
    registry.Component<SpecialDinosaurCaptureManager>("SpecialDinosaurCaptureManager")
        .Field("captureData", &SpecialDinosaurCaptureManager::captureData);
    registry.Component<DinosaurStable>("DinosaurStable")
        .Inherit<StandStillStation>()
        .Field("dataSO", &DinosaurStable::dataSO);
    registry.Component<DinosaurStableUI>("DinosaurStableUI");
    registry.Component<DinosaurStableUIItem>("DinosaurStableUIItem")
        .Field("type", &DinosaurStableUIItem::type)
        .Field("dinoImage", &DinosaurStableUIItem::dinoImage)
        .Field("ridingButtonImage", &DinosaurStableUIItem::ridingButtonImage)
        .Field("rideButtonImage", &DinosaurStableUIItem::rideButtonImage)
        .Field("openedImage", &DinosaurStableUIItem::openedImage)
        .Field("stableUI", &DinosaurStableUIItem::stableUI)
        .Field("button", &DinosaurStableUIItem::button);
}

}  // namespace game
