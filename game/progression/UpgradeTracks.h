#pragma once
// The upgrade house's five tracks: the same shape, one type each, so the
// panel has one refresh per track.
#include "game/player/UpgradeInfo.h"

namespace game {

struct FollowerUpgrades : UpgradeTrack {};
struct SpeedUpgrades : UpgradeTrack {};
struct DamageUpgrades : UpgradeTrack {};
struct CharmingRadiusUpgrades : UpgradeTrack {};
struct StackCapacityUpgrades : UpgradeTrack {};

}  // namespace game
