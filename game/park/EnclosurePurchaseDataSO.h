#pragma once
// The species of a park level that can have an enclosure, each with a flag
// telling whether one has been bought. The keeper charms only species whose
// flag is set.
#include <string_view>
#include <vector>

#include "engine/content/DataAsset.h"
#include "game/core/DinosaurType.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// One species and its bought flag; saved as a data object of these two fields.
class EnclosurePurchaseData {
public:
    static constexpr std::string_view kNrbfType = "EnclosurePurchaseData";
    static constexpr bool kNrbfValueType = false;

    DinosaurType type = DinosaurType::Brachiosaurus;

    void MakePurchased() { isPurchased = true; }
    bool IsPurchased() const { return isPurchased; }

    template <class F> void Fields(F& f) {
        f("type", type);
        f("isPurchased", isPurchased);
    }

private:
    friend void RegisterParkContent(engine::ComponentRegistry& registry);
    bool isPurchased = false;
};

class EnclosurePurchaseDataSO : public engine::DataAsset {
public:
    std::vector<EnclosurePurchaseData> enclosurePurchaseDatas;  // authored, all flags false

    // The flag of the first entry of that species; false without one.
    bool IsPurchased(DinosaurType type) const;
    // Sets the flag of the first entry of that species (later entries of the
    // same species stay as they are). True when a flag changed.
    bool OnPurchase(DinosaurType type);

    // Takes a stored array in place of the current one. Species authored in
    // this asset but missing from the stored array (added to the level after
    // that save was written) are kept, not bought, after the stored entries, so
    // buying their enclosure still opens them.
    void Restore(std::vector<EnclosurePurchaseData> stored);

private:
    bool authoredKnown_ = false;
    std::vector<DinosaurType> authored_;
};

}  // namespace game
