#pragma once
// CollectionRecords: the capture collections of every park level, for the
// whole run. At start it restores each level's asset from the saved records
// of that level's CollectionManager, loaded or not, so the world map counts
// what was caught in levels the player is not in; and it reports them all
// (the "collection" dump). It lives in the game scene beside the level
// manager, after the save manager.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class DinosaurCaptureDataSO;
class LevelManager;

class CollectionRecords : public engine::Component {
public:
    engine::Ref<LevelManager> levelManager;  // authored

    // The capture collection of park level `level` (its CollectionManager's
    // asset in the level's template), or null.
    DinosaurCaptureDataSO* LevelCollection(int level) const;
    // Restores every level's asset from the save system's memory map.
    void RestoreAll();

    // {"levels": [{"level": 0, "species": [{"type": "TRex", "caught": true}, ...], "caught": 1, "count": 3}, ...],
    //  "board": {"open": false, "counter": "1/3", "slots": 3}} (the loaded level's board, null without one)
    nlohmann::json Report() const;

    CollectionRecords() = default;
    CollectionRecords(const CollectionRecords& other) : engine::Component(other), levelManager(other.levelManager) {}
    ~CollectionRecords() override;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CollectionRecords"; }
};

}  // namespace game
