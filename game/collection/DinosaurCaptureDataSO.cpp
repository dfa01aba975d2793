#include "game/collection/DinosaurCaptureDataSO.h"

#include <algorithm>

namespace game {

bool DinosaurCaptureDataSO::IsCatched(DinosaurType type) const {
    for (const auto& data : dinosaurCaptureDatas)
        if (data.type == type) return data.IsCatched();
    return false;
}

bool DinosaurCaptureDataSO::OnCatch(DinosaurType type) {
    for (auto& data : dinosaurCaptureDatas) {
        if (data.type != type) continue;
        if (data.IsCatched()) return false;
        data.CheckCatched();
        return true;
    }
    return false;
}

int32_t DinosaurCaptureDataSO::CatchedDinosaurCount() const {
    return static_cast<int32_t>(std::count_if(dinosaurCaptureDatas.begin(), dinosaurCaptureDatas.end(),
                                              [](const DinosaurCaptureData& d) { return d.IsCatched(); }));
}

void DinosaurCaptureDataSO::Restore(std::vector<DinosaurCaptureData> stored) {
    // The asset is shared by every copy of its level and by the world map,
    // and outlives them: the authored species are remembered at the first
    // restore, before any saved array has replaced them.
    if (!authoredKnown_) {
        for (const auto& data : dinosaurCaptureDatas) authored_.push_back(data.type);
        authoredKnown_ = true;
    }
    dinosaurCaptureDatas = std::move(stored);
    for (DinosaurType type : authored_) {
        const bool present = std::any_of(dinosaurCaptureDatas.begin(), dinosaurCaptureDatas.end(),
                                         [type](const DinosaurCaptureData& d) { return d.type == type; });
        if (!present) {
            DinosaurCaptureData added;
            added.type = type;
            dinosaurCaptureDatas.push_back(added);
        }
    }
}

}  // namespace game
