#include "game/collection/CollectionContent.h"

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/collection/CollectionArea.h"
#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionRecords.h"
#include "game/collection/CollectionUI.h"
#include "game/collection/CollectionUIItem.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/LevelManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"

namespace game {

void RegisterCollectionContent(engine::ComponentRegistry& registry) {
    if (registry.Find("CollectionManager")) return;
    registry.Record<DinosaurCaptureData>("DinosaurCaptureData")
        .Field("type", &DinosaurCaptureData::type)
        .Field("isCatched", &DinosaurCaptureData::isCatched);
    registry.Asset<DinosaurCaptureDataSO>("DinosaurCaptureDataSO")
        .Field("dinosaurCaptureDatas", &DinosaurCaptureDataSO::dinosaurCaptureDatas);
    registry.Component<CollectionManager>("CollectionManager")
        .Field("dinosaurCaptureDataSO", &CollectionManager::dinosaurCaptureDataSO);
    registry.Component<CollectionRecords>("CollectionRecords").Field("levelManager", &CollectionRecords::levelManager);
    using A = CollectionArea;
    registry.Component<A>("CollectionArea")
        .Field("circleAnimator", &A::circleAnimator)
        .Field("timeToOpenUI", &A::timeToOpenUI, {0, 3600})  // seconds of standing still
        .Field("waitForCatch", &A::waitForCatch)
        .Field("dinosaurCatch", &A::dinosaurCatch)
        .Field("enclosurePurchase", &A::enclosurePurchase)
        .Field("tilePurchase", &A::tilePurchase)
        .Field("triggerCollider", &A::triggerCollider)
        .Field("standCircle", &A::standCircle)
        .Field("uiItemParent", &A::uiItemParent);
    registry.Component<CollectionUI>("CollectionUI").Field("counterText", &CollectionUI::counterText);
    registry.Component<CollectionUIItem>("CollectionUIItem")
        .Field("type", &CollectionUIItem::type)
        .Field("collectionUI", &CollectionUIItem::collectionUI)
        .Sprite("openSprite", &CollectionUIItem::openSprite);
    engine::BindMethod<CollectionUI>("CollectionUI.CloseUI", &CollectionUI::CloseUI);
}

}  // namespace game
