#pragma once
// One level of an upgrade track: what it adds and what it costs (0 is shown
// as "Free"). Tracks of the upgrade house and of the feeder upgrade station
// are lists of these with a maxLevel; nothing is computed from a formula.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

struct UpgradeInfo {
    float amount = 0.0f;
    int32_t cost = 0;
};

// A track: how many levels can be bought and one entry per level.
struct UpgradeTrack {
    int32_t maxLevel = 0;
    std::vector<UpgradeInfo> upgradeInfos;

    // How many levels can really be bought: an entry missing from a list
    // shorter than maxLevel cannot be sold or replayed.
    int Levels() const { return std::clamp(maxLevel, 0, static_cast<int32_t>(upgradeInfos.size())); }
};

}  // namespace game
