#pragma once
// The feeder upgrade station's events, each carrying the bought level's
// amount. Raised for every level bought and, on the station's first frame in
// a park level, once per level bought there before: the building and the
// workers lost their values with the level load, so the replay rebuilds them.
#include "engine/event/Event.h"

namespace game {

class FeederBuilding;

struct FeederUpgradeEvents {
    // The building whose station raises a hire; null reaches every building.
    static inline const FeederBuilding* hireAt = nullptr;
    static inline engine::Event<float> OnHireWorkerUpgrade;
    static inline engine::Event<float> OnWorkerSpeedUpgrade;
    static inline engine::Event<float> OnWorkerCapacityUpgrade;
    static inline engine::Event<float> OnFoodProductionUpgrade;
    static inline engine::Event<float> OnFoodCapacityUpgrade;
};

}  // namespace game
