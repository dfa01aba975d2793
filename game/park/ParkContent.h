#pragma once
// The park's authored types.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "game/player/UpgradeInfo.h"

namespace game {

void RegisterParkContent(engine::ComponentRegistry& registry);

// One upgrade track of a shop (the upgrade house, the feeder station) under
// its class name. A level priced below zero would pay the keeper for buying
// it, so it is refused where the content authors it.
template <class Track> void RegisterUpgradeTrack(engine::ComponentRegistry& registry, const std::string& name) {
    registry.Record<Track>(name)
        .Field("maxLevel", &Track::maxLevel, [](int32_t v) { return v >= 0; }, "a level count of 0 or more")
        .Field(
            "upgradeInfos", &Track::upgradeInfos,
            [](const std::vector<UpgradeInfo>& infos) {
                for (const UpgradeInfo& i : infos)
                    if (i.cost < 0) return false;
                return true;
            },
            "levels whose costs are 0 or more");
}

}  // namespace game
