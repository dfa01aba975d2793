#include "game/park/EnclosurePurchaseDataSO.h"

#include <algorithm>

namespace game {

bool EnclosurePurchaseDataSO::IsPurchased(DinosaurType type) const {
    for (const auto& data : enclosurePurchaseDatas)
        if (data.type == type) return data.IsPurchased();
    return false;
}

bool EnclosurePurchaseDataSO::OnPurchase(DinosaurType type) {
    for (auto& data : enclosurePurchaseDatas) {
        if (data.type != type) continue;
        if (data.IsPurchased()) return false;
        data.MakePurchased();
        return true;
    }
    return false;
}

void EnclosurePurchaseDataSO::Restore(std::vector<EnclosurePurchaseData> stored) {
    // The asset is shared by every copy of its level and outlives them, so the
    // authored species are remembered from the first restore, before any
    // stored array has replaced them.
    if (!authoredKnown_) {
        for (const auto& data : enclosurePurchaseDatas) authored_.push_back(data.type);
        authoredKnown_ = true;
    }
    enclosurePurchaseDatas = std::move(stored);
    for (DinosaurType type : authored_) {
        bool present = std::any_of(enclosurePurchaseDatas.begin(), enclosurePurchaseDatas.end(),
                                   [type](const EnclosurePurchaseData& d) { return d.type == type; });
        if (!present) {
            EnclosurePurchaseData added;
            added.type = type;
            enclosurePurchaseDatas.push_back(added);
        }
    }
}

}  // namespace game
