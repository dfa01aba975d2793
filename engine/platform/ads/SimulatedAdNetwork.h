#pragma once
// SimulatedAdNetwork: an ad network that runs on game time. Loads take
// `loadSeconds` and succeed or fail as configured; a rewarded video is a
// full-screen overlay with a countdown and a close button, modelled here and
// drawn by the desktop renderer. Headless runs let the configured outcome play
// it out; on the desktop ("player" outcome) the player closes it.
#include <array>
#include <string>
#include <vector>

#include "engine/platform/ads/AdNetwork.h"

namespace engine {

enum class RewardedOutcome {
    Watched,  // plays to the end, rewards, closes by itself
    Closed,   // closed after `closeAfterSeconds`, before the end: no reward
    Player,   // plays to the end and rewards; stays until Close()
};

const char* RewardedOutcomeName(RewardedOutcome outcome);
// "watched", "closed" or "player"; false for anything else.
bool ParseRewardedOutcome(const std::string& text, RewardedOutcome& outcome);

class SimulatedAdNetwork : public AdNetwork {
public:
    struct Settings {
        bool fill = true;          // false: every load fails ("never ready")
        int failFirstLoads = 0;    // the first N loads of each format fail
        double initSeconds = 0.0;  // until initialisation completes (0: within Initialise)
        double loadSeconds = 1.0;  // each load
        RewardedOutcome outcome = RewardedOutcome::Watched;
        double videoSeconds = 5.0;
        double closeAfterSeconds = 1.0;  // with outcome Closed
    };

    // What the desktop renderer draws while a rewarded video runs.
    struct Overlay {
        bool showing = false;
        double secondsLeft = 0.0;  // countdown to the reward
        bool rewardEarned = false;
        std::string placementId;
    };

    struct Banner {
        bool visible = false;
        std::string placementId;
        BannerLayout layout;
    };

    struct LoadRequest {
        double time;
        AdFormat format;
        std::string placementId;
    };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(const Settings& settings);

    void Initialise(const std::string& appKey) override;
    void Load(AdFormat format, const std::string& placementId) override;
    bool IsReady(AdFormat format) const override;
    bool ShowRewarded(const std::string& placementId) override;
    void ShowBanner(const std::string& placementId, const BannerLayout& layout) override;
    void Update(double deltaSeconds) override;

    // The overlay's close button: ends the video at once (rewarded only if
    // its countdown had finished). Does nothing when no video is showing.
    void Close();

    // Run-time control (headless script commands, tests).
    void SetFill(bool fill) { settings_.fill = fill; }
    void SetOutcome(RewardedOutcome outcome) { settings_.outcome = outcome; }
    // Completes a pending load of that format now, as if its time had passed.
    void FinishLoadNow(AdFormat format);
    // Forgets a loaded ad of that format (it expired).
    void Discard(AdFormat format);

    const Settings& GetSettings() const { return settings_; }
    const Overlay& GetOverlay() const { return overlay_; }
    const Banner& GetBanner() const { return banner_; }
    bool IsInitialised() const { return initialised_; }
    bool IsLoading(AdFormat format) const;
    const std::string& AppKey() const { return appKey_; }
    double Time() const { return time_; }
    // Every Load call, oldest first.
    const std::vector<LoadRequest>& LoadRequests() const { return loadRequests_; }

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        double dueTime = 0.0;
        int loadsFinished = 0;
    };
    Slot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
    const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
    void FinishLoad(AdFormat format);
    void UpdateOverlay(double deltaSeconds);
    void Hide();

    Settings settings_;
    double time_ = 0.0;
    bool initialising_ = false;
    bool initialised_ = false;
    double initDueTime_ = 0.0;
    std::string appKey_;
    std::array<Slot, 3> slots_{};
    Overlay overlay_;
    double overlayElapsed_ = 0.0;
    Banner banner_;
    std::vector<LoadRequest> loadRequests_;
};

}  // namespace engine
