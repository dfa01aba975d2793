#pragma once
// TrackShopUI: the world-space panel of a track shop (TrackShop), one row per
// track, each with a cash and a video button of which exactly one shows:
// cash when the level can be afforded (its price, or "Free" for 0), the
// video when it cannot (labelled with the price the video replaces), cash
// saying "MAX" at the top. A row reflects the cash at its refresh only. The
// panel only presents; the shop sells.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/UpgradeInfo.h"

namespace game {

class TrackShop;
class WorldLabel;

class TrackShopUI : public engine::Component {
public:
    static constexpr const char* FreeText = "Free";
    static constexpr const char* MaxText = "MAX";

    // Opens the panel `delay` seconds from now with its label's pop.
    void OpenUI(float delay);
    // Pops the panel down, and an opening still waiting for its delay never comes.
    void Hide();
    // The panel is up (or popping up) and its rows are what the keeper sees.
    bool Open() const;
    // The refused purchase's flush on a cash button.
    void CantBuyAnimation(engine::Button& button);
    // The label has popped up and not been asked down since.
    bool Showing() const;

    TrackShopUI() = default;
    // A copy finds its own label when it wakes.
    TrackShopUI(const TrackShopUI& other) : engine::Component(other) {}

    void Awake() override;

protected:
    // The shop whose buttons the panel shows.
    virtual TrackShop* Shop() const = 0;
    // Refreshes the row of the shop's track `track`.
    void ShowRow(int track, const UpgradeTrack& info, int level, engine::Text* cashLabel, engine::Text* rvLabel);
    // Pops the panel down (hidden once the pop ends).
    void PopDown();
    WorldLabel* Label();

private:
    engine::Routine OpenAfter(float delay, int request);

    engine::Ref<WorldLabel> label_;
    int openRequest_ = 0;  // counts openings asked for and hidings, so a late opening sees it was undone
};

}  // namespace game
