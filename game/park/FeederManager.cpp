#include "game/park/FeederManager.h"

#include "engine/base/StateReport.h"
#include "game/park/FeederBuilding.h"

namespace game {

FeederManager::~FeederManager() { OnDestroy(); }

void FeederManager::Awake() {
    instance_ = this;
    engine::StateReport::Set("feederBuildings", [this] {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& f : allFeeders)
            if (f) out.push_back(f->Report());
        return out;
    });
}

// The level's manager goes with its level; neither the pointer nor the dump
// section may outlive it.
void FeederManager::OnDestroy() {
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("feederBuildings");
}

void FeederManager::AddFeeder(FeederBuilding* fd) {
    if (!fd) return;
    for (const auto& f : allFeeders)
        if (f.Get() == fd) return;
    allFeeders.emplace_back(fd);
}

}  // namespace game
