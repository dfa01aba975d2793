#pragma once
// Which special (alpha) kinds the keeper has caught: one record per kind in
// authored order. The stable shows a kind as available once its record is
// caught; the special capture manager saves the records.
#include <string_view>
#include <vector>

#include "engine/content/DataAsset.h"
#include "game/core/SpecialDinosaurType.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// One special kind and whether it has been caught; saved as a data object of
// these two fields.
class SpecialDinosaurCaptureData {
public:
    static constexpr std::string_view kNrbfType = "SpecialDinosaurCaptureData";
    static constexpr bool kNrbfValueType = false;

    SpecialDinosaurType type = SpecialDinosaurType::None;

    void CheckCatched() { isCatched = true; }
    bool IsCatched() const { return isCatched; }

    template <class F> void Fields(F& f) {
        f("type", type);
        f("isCatched", isCatched);
    }

private:
    friend void RegisterSpecialDinosaurContent(engine::ComponentRegistry& registry);
    bool isCatched = false;
};

class SpecialDinosaurCaptureDataSO : public engine::DataAsset {
public:
    std::vector<SpecialDinosaurCaptureData> specialDinosaurDatas;  // authored

    // The flag of the first record of that kind; false without one.
    bool IsCatched(SpecialDinosaurType type) const;
    // Marks the first record of that kind caught; true when a flag changed.
    bool OnCatch(SpecialDinosaurType type);
    // The kinds caught, in list order.
    std::vector<SpecialDinosaurType> Caught() const;
};

}  // namespace game
