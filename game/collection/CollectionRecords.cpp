#include "game/collection/CollectionRecords.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/StringMap.h"
#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionUI.h"
#include "engine/scene/World.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"

namespace game {
namespace {
const CollectionRecords* reporter = nullptr;

void StopReporting(const CollectionRecords* records) {
    if (reporter != records) return;
    reporter = nullptr;
    engine::StateReport::Remove("collection");
}

const CollectionManager* ManagerOf(const LevelManager& levels, int level) {
    const engine::GameObject* original = levels.LevelList()[static_cast<size_t>(level)].Get();
    return original ? original->GetComponentInChildren<CollectionManager>(true) : nullptr;
}
}  // namespace

CollectionRecords::~CollectionRecords() { StopReporting(this); }

void CollectionRecords::Awake() {
    reporter = this;
    engine::StateReport::Set("collection", [this] { return Report(); });
    RestoreAll();
}

void CollectionRecords::OnDestroy() { StopReporting(this); }

DinosaurCaptureDataSO* CollectionRecords::LevelCollection(int level) const {
    if (!levelManager || level < 0 || level >= levelManager->GetLevelLength()) return nullptr;
    const CollectionManager* manager = ManagerOf(*levelManager, level);
    return manager ? manager->DataSO() : nullptr;
}

void CollectionRecords::RestoreAll() {
    auto* saves = SavingLoadingManager::Instance();
    if (!saves || !levelManager) return;
    for (int level = 0; level < levelManager->GetLevelLength(); ++level) {
        const CollectionManager* manager = ManagerOf(*levelManager, level);
        if (!manager || !manager->DataSO()) continue;
        const auto* entity = manager->gameObject().GetComponent<SaveableEntity>();
        if (!entity) continue;
        const engine::nrbf::Value* state = saves->stateFile.Find(entity->Id());
        if (!state) continue;
        // A record that does not fit is left for the level's own manager,
        // which logs it and keeps it when the level is loaded.
        try {
            const engine::nrbf::StringMap records = engine::nrbf::StringMap::FromValue(*state);
            if (const engine::nrbf::Value* record = records.Find(manager->TypeName()))
                CollectionManager::RestoreInto(*manager->DataSO(), *record);
        } catch (const std::exception&) {
        }
    }
}

nlohmann::json CollectionRecords::Report() const {
    nlohmann::json board = nullptr;
    if (const CollectionUI* ui = world().FindObjectOfType<CollectionUI>(true))
        board = {{"open", ui->gameObject().activeInHierarchy()},
                 {"counter", ui->counterText ? nlohmann::json(ui->counterText->text) : nlohmann::json(nullptr)},
                 {"slots", ui->GetMaxDinoCount()}};
    nlohmann::json levels = nlohmann::json::array();
    const int count = levelManager ? levelManager->GetLevelLength() : 0;
    for (int level = 0; level < count; ++level) {
        nlohmann::json species = nlohmann::json::array();
        const DinosaurCaptureDataSO* asset = LevelCollection(level);
        if (asset)
            for (const auto& data : asset->dinosaurCaptureDatas)
                species.push_back({{"type", DinosaurTypeName(data.type)}, {"caught", data.IsCatched()}});
        levels.push_back({{"level", level},
                          {"species", species},
                          {"caught", asset ? asset->CatchedDinosaurCount() : 0},
                          {"count", asset ? asset->Count() : 0}});
    }
    return {{"levels", levels}, {"board", board}};
}

}  // namespace game
