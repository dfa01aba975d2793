#pragma once
// PathUnlock: one group of walkways and the purchase that opens them. The
// open state is a stored preference under
// "{number of paths}_{tile spot}_{enclosure spot}", a spot written as
// "Name (TilePurchase)" or "Name (EnclosurePurchase)" and empty when unset.
// The key holds no level number: two levels with equally named spots and
// equally long path lists share one flag.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/park/VisitorPath.h"

namespace game {

class TilePurchase;
class EnclosurePurchase;

class PathUnlock {
public:
    std::vector<engine::Ref<VisitorPath>> paths;
    engine::Ref<TilePurchase> onThisTilePurchase;
    engine::Ref<EnclosurePurchase> onThisEnclosurePurchase;

    std::string Key() const;
    int PathState() const;  // 0 when never stored
    void SavePathUnlock() const;
    void ShowPaths(bool show) const;
};

}  // namespace game
