#pragma once
// TrackShop: a station that sells upgrade tracks level by level (the upgrade
// house, the feeder upgrade station). Standing still on its ring opens its
// panel; a cash button buys the next level when the keeper can pay its whole
// price, a video button buys it for a watched rewarded video. Every bought
// level is announced on the track's event and its listeners change their own
// values; the levels are saved and, on the first frame in a park level,
// replayed on the events, as the level load has reset the listeners.
//
// A shop names its tracks by index (0 for its first track); the subclass
// says which level counter, track, buttons and event each index stands for,
// and adds what only it does (the hiring row rule, the keeper's stack limit).
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Object.h"
#include "engine/serial/RecordCodec.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/player/StandStillStation.h"
#include "game/player/UpgradeInfo.h"

namespace game {

class TrackShopUI;

class TrackShop : public StandStillStation, public ISaveable {
public:
    static constexpr float ButtonCoolDown = 0.5f;

    // Authored.
    engine::TemplateRef uiConfetti;
    // State.
    engine::Ref<SaveableEntity> saveableEntity;
    bool shouldInstantiateParticle = false;  // set by every bought level
    int rewardIndex = -1;                    // the track of the last video asked for

    // One track's parts on the shop: its level counter, the authored track
    // and the row's two buttons.
    struct Row {
        int& level;
        const UpgradeTrack& track;
        const engine::Ref<engine::Button>& cash;
        const engine::Ref<engine::Button>& rv;
    };

    // How many tracks the shop sells, and each track's parts by index.
    virtual int TrackCount() const = 0;
    const UpgradeTrack& TrackAt(int track) const { return Parts(track).track; }
    engine::Button* CashButtonAt(int track) const { return Parts(track).cash.Get(); }
    engine::Button* RVButtonAt(int track) const { return Parts(track).rv.Get(); }
    int LevelAt(int track) const { return Parts(track).level; }

    // Refreshes every row of the panel from the tracks and their levels.
    virtual void UpdateUI() = 0;
    bool IsPanelOpen() const override;
    void OpenUI() override;
    void CloseUI() override;

    void Start() override;
    // An open panel follows the cash: a row shows the button the cash allows now.
    void Update() override;

protected:
    // The parts of a track; an index past the last gives the last track.
    virtual Row RowAt(int track) = 0;
    int& LevelRefAt(int track) { return RowAt(track).level; }
    // Announces a bought (or replayed) level of the track.
    virtual void RaiseAt(int track, float amount) = 0;
    // Raises the shop's purchase event and takes the whole price from the keeper.
    virtual void Pay(int cost) = 0;
    virtual TrackShopUI* Panel() const = 0;
    // The analytics placement of the shop's rewarded videos.
    virtual const char* RewardPlacement() const = 0;
    // Why the next level of the track cannot be sold besides its price, or
    // empty when it can.
    virtual std::string WhyNotSold(int /*track*/) const { return {}; }
    // After a level has been counted, before the panel is refreshed.
    virtual void LevelBought(int /*track*/, bool /*withCash*/) {}
    // The tracks in the order their saved levels are replayed; empty: 0, 1, ...
    virtual std::span<const int> ReplayOrder() const { return {}; }
    // The open panel's rows again, after the cash changed.
    virtual void RefreshForCash() { UpdateUI(); }

    // The cash and the video purchases of one track, bound to its buttons.
    void BuyWithCash(int track);
    void BuyWithVideo(int track);
    // Applies a watched video's reward to the track, unless the level has
    // been bought meanwhile.
    void ApplyReward(int track);

    // Switches the panel's parent object off and on again, so the panel's
    // parts wake before it is first shown.
    static void WakePanel(engine::Component& panel);
    // Captures the shop into the saved state once, when its park level goes.
    void CaptureOnce();

    // The levels as the shop's record, in track order; the record's fields
    // are the level counters in the order of the track indices.
    template <class Data> engine::nrbf::Value CaptureLevels() {
        Data d;
        int track = 0;
        auto take = [&](const char*, int32_t& field) { field = LevelRefAt(track++); };
        d.Fields(take);
        return engine::nrbf::ToRecord(d);
    }
    template <class Data> void RestoreLevels(const engine::nrbf::Value& state) {
        Data d = engine::nrbf::FromRecord<Data>(state);
        int track = 0;
        auto give = [&](const char*, int32_t& field) { LevelRefAt(track++) = field; };
        d.Fields(give);
    }

    // The levels and, per row, which of its two buttons shows and its label;
    // `video` and `hidden` are what the row's "visible" says then.
    nlohmann::json ShopReport(const char* video, const nlohmann::json& hidden) const;

private:
    Row Parts(int track) const { return const_cast<TrackShop*>(this)->RowAt(track); }
    // The confetti of a bought level, in the live preview manager's own
    // image: each one replaces the one before, so a run of upgrades keeps
    // one preview alive. Its own timing is the template's.
    void ShowConfetti();
    // Raises the level's event, shows the confetti and counts the level.
    void Apply(int track, bool withCash);
    void ClampLevels();
    engine::Routine CoolDown(engine::Ref<engine::Button> button);

    bool captured_ = false;
    int shownCash_ = 0;  // the cash the open panel's rows were drawn for
};

}  // namespace game
