#pragma once
// LevelSO: an authored level number.
#include "engine/content/DataAsset.h"

namespace game {

class LevelSO : public engine::DataAsset {
public:
    int Index = 0;
};

}  // namespace game
