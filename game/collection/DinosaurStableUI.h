#pragma once
// DinosaurStableUI: the stable's panel, one slot (DinosaurStableUIItem) per
// alpha kind. Each time it is shown the slot of the keeper's mount is marked
// riding; pressing a slot's button moves the mark there and exchanges the
// mount. The slot is found by its kind, so any button bound to a kind marks
// that kind's slot.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/core/SpecialDinosaurType.h"

namespace game {

class DinosaurStable;
class DinosaurStableUIItem;
class WorldLabel;

class DinosaurStableUI : public engine::Component {
public:
    engine::Ref<DinosaurStable> dinosaurStable;  // among its parents, taken at creation
    engine::Ref<DinosaurStableUIItem> selectedRide;
    std::vector<engine::Ref<DinosaurStableUIItem>> uiItems;  // among its children, taken at creation

    DinosaurStable* Stable() const { return dinosaurStable.Get(); }

    // Shows the panel `delay` seconds from now with its label's pop.
    void OpenUI(float delay);
    void Hide();
    bool Showing() const;
    void RideButton(SpecialDinosaurType type);
    DinosaurStableUIItem* SlotOf(SpecialDinosaurType type) const;

    DinosaurStableUI() = default;
    DinosaurStableUI(const DinosaurStableUI& other) : engine::Component(other) {}
    void Awake() override;
    void OnEnable() override;
    std::string TypeName() const override { return "DinosaurStableUI"; }

private:
    engine::Routine OpenAfter(float delay, int request);
    void MarkMount();
    WorldLabel* Label() const;
    int openRequest_ = 0;
};

}  // namespace game
