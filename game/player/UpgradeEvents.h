#pragma once
// The keeper's upgrade events, each carrying the bought level's amount. The
// upgrade house raises them for every level bought and, on its first frame in
// a park level, once per level bought there before (the keeper's values were
// reset by the level load, so the replay rebuilds them). Declared with the
// keeper because the keeper's parts listen and the house's folder comes later.
#include "engine/event/Event.h"

namespace game {

class UpgradeEvents {
public:
    static inline engine::Event<float> OnFollowerUpgrade;
    static inline engine::Event<float> OnSpeedUpgrade;
    static inline engine::Event<float> OnDamageUpgrade;
    static inline engine::Event<float> OnCharmingRadiusUpgrade;
    static inline engine::Event<float> OnStackCapacityUpgrade;
};

}  // namespace game
