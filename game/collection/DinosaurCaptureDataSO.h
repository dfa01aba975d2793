#pragma once
// The species a park level lists in its collection, in authored order, each
// marked once a dinosaur of that species has been delivered into a pen. One
// asset per park level; the level's CollectionManager saves and restores its
// records, and the world map counts them to open the next level.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/DataAsset.h"
#include "game/core/DinosaurType.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// One species of the level and whether it has been caught; saved as a data
// object of these two fields.
class DinosaurCaptureData {
public:
    static constexpr std::string_view kNrbfType = "DinosaurCaptureData";
    static constexpr bool kNrbfValueType = false;

    DinosaurType type = DinosaurType::Brachiosaurus;

    bool IsCatched() const { return isCatched; }
    // Once caught, a species stays caught.
    void CheckCatched() { isCatched = true; }

    template <class F> void Fields(F& f) {
        f("type", type);
        f("isCatched", isCatched);
    }

private:
    friend void RegisterCollectionContent(engine::ComponentRegistry& registry);
    bool isCatched = false;
};

class DinosaurCaptureDataSO : public engine::DataAsset {
public:
    std::vector<DinosaurCaptureData> dinosaurCaptureDatas;  // authored, none caught

    // The flag of the first record of that species; false without one.
    bool IsCatched(DinosaurType type) const;
    // Marks the first record of that species caught: true when it was not yet.
    bool OnCatch(DinosaurType type);
    int32_t CatchedDinosaurCount() const;
    int32_t Count() const { return static_cast<int32_t>(dinosaurCaptureDatas.size()); }

    // The saved array replaces the records. A species authored here but
    // missing from the saved array (added to the level after that save) is
    // kept, not caught, after the saved records, so it can still be caught.
    void Restore(std::vector<DinosaurCaptureData> stored);

private:
    bool authoredKnown_ = false;
    std::vector<DinosaurType> authored_;
};

}  // namespace game
