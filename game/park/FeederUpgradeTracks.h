#pragma once
// The five tracks of the feeder upgrade station, one class each so the panel
// can refresh each row by its kind.
#include "game/player/UpgradeInfo.h"

namespace game {

struct HireWorkerUpgrades : UpgradeTrack {};
struct WorkerSpeedUpgrades : UpgradeTrack {};
struct WorkerCapacityUpgrades : UpgradeTrack {};
struct FoodProductionUpgrades : UpgradeTrack {};
struct FoodCapacityUpgrades : UpgradeTrack {};

}  // namespace game
