#include "game/collection/SpecialDinosaurCaptureDataSO.h"

#include <algorithm>

namespace game {

bool SpecialDinosaurCaptureDataSO::IsCatched(SpecialDinosaurType type) const {
    const auto it = std::find_if(specialDinosaurDatas.begin(), specialDinosaurDatas.end(),
                                 [&](const SpecialDinosaurCaptureData& d) { return d.type == type; });
    return it != specialDinosaurDatas.end() && it->IsCatched();
}

bool SpecialDinosaurCaptureDataSO::OnCatch(SpecialDinosaurType type) {
    const auto it = std::find_if(specialDinosaurDatas.begin(), specialDinosaurDatas.end(),
                                 [&](const SpecialDinosaurCaptureData& d) { return d.type == type; });
    if (it == specialDinosaurDatas.end() || it->IsCatched()) return false;
    it->CheckCatched();
    return true;
}

std::vector<SpecialDinosaurType> SpecialDinosaurCaptureDataSO::Caught() const {
    std::vector<SpecialDinosaurType> out;
    for (const auto& d : specialDinosaurDatas)
        if (d.IsCatched()) out.push_back(d.type);
    return out;
}

}  // namespace game
