#pragma once
// PathManager: the level's walkway groups. A group stays closed until its
// purchase's price reaches 0, then opens for good; open groups are shown
// again whenever the level is created.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "game/park/PathUnlock.h"

namespace game {

class PathManager : public engine::Component {
public:
    // Raised for every walkway group that opens.
    static engine::Event<>& OnPathPurchase();

    std::vector<PathUnlock> pathUnlocks;  // authored

    nlohmann::json Report() const;

    PathManager() = default;
    PathManager(const PathManager& other) : engine::Component(other), pathUnlocks(other.pathUnlocks) {}
    ~PathManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PathManager"; }

private:
    void OnTile(TilePurchase* p);
    void OnEnclosure(EnclosurePurchase* p);
    void Open(const PathUnlock& group);
    void Unsubscribe();
    bool subscribed_ = false;
    bool reporting_ = false;
};

}  // namespace game
