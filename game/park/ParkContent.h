#pragma once
// The park's authored types.
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "game/player/UpgradeInfo.h"

namespace game {

void RegisterParkContent(engine::ComponentRegistry& registry);

// One upgrade track of a shop (the upgrade house, the feeder station) under
// its class name. `amount` is what one level may add (its unit is the
// track's: followers, metres per second, slots ...): a level adding more
// than the game's counts can hold, or taking away, is refused where the
// content authors it. Prices are UpgradeInfo's own (0 or more: a level
// priced below zero would pay the keeper for buying it).
template <class Track>
void RegisterUpgradeTrack(engine::ComponentRegistry& registry, const std::string& name, engine::ValueRange amount) {
    registry.Record<Track>(name)
        .Field("maxLevel", &Track::maxLevel, {0, 1000})  // levels for sale
        .Field("upgradeInfos", &Track::upgradeInfos)
        .Check([amount](const Track& track) {
            std::vector<engine::FieldProblem> problems;
            for (size_t i = 0; i < track.upgradeInfos.size(); ++i)
                if (const float a = track.upgradeInfos[i].amount; !amount.Contains(a))
                    problems.push_back({"upgradeInfos/" + std::to_string(i) + "/amount",
                                        "must be " + amount.Describe() + ", got " + fmt::format("{:g}", a)});
            return problems;
        });
}

}  // namespace game
