/*
 * Plays an ad network against a clock that only Update advances. Load marks a format's slot as
 * loading with a due time, Update finishes it once that time has come, and ShowRewarded uses up
 * the ready slot and starts the overlay countdown. Results go to the listener from inside these
 * calls, so state is changed before each callback and the listener may call back in.
 */
#include "engine/platform/ads/SimulatedAdNetwork.h"

#include <algorithm>

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
    }
    return "unknown";
}

const char* RewardedOutcomeName(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::Watched: return "watched";
        case RewardedOutcome::Closed: return "closed";
        case RewardedOutcome::Player: return "player";
    }
    return "unknown";
}

bool ParseRewardedOutcome(const std::string& text, RewardedOutcome& outcome) {
    for (auto o : {RewardedOutcome::Watched, RewardedOutcome::Closed, RewardedOutcome::Player})
        if (text == RewardedOutcomeName(o)) {
            outcome = o;
            return true;
        }
    return false;
}

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(const Settings& settings) : settings_(settings) {}

void SimulatedAdNetwork::Initialise(const std::string& appKey) {
    // A second call is ignored, along with its key, even while the first is still pending.
    if (initialised_ || initialising_) return;
    appKey_ = appKey;
    if (settings_.initSeconds <= 0.0) {
        initialised_ = true;
        // With no delay the listener hears back before Initialise returns, so it must be set
        // beforehand.
        if (listener_) listener_->OnInitialised();
        return;
    }
    initialising_ = true;
    initDueTime_ = time_ + settings_.initSeconds;
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& placementId) {
    // Recorded before the early return, so requests that start nothing are listed too.
    loadRequests_.push_back({time_, format, placementId});
    Slot& slot = SlotOf(format);
    if (slot.loading || slot.ready) return;
    slot.loading = true;
    // Even a zero load time finishes in a later step, not inside Load.
    slot.dueTime = time_ + std::max(0.0, settings_.loadSeconds);
}

bool SimulatedAdNetwork::IsReady(AdFormat format) const { return SlotOf(format).ready; }

bool SimulatedAdNetwork::IsLoading(AdFormat format) const { return SlotOf(format).loading; }

bool SimulatedAdNetwork::ShowRewarded(const std::string& placementId) {
    Slot& slot = SlotOf(AdFormat::Rewarded);
    if (!slot.ready || overlay_.showing) return false;
    // One load pays for one show; another Load is needed before the next.
    slot.ready = false;
    overlay_ = Overlay{true, std::max(0.0, settings_.videoSeconds), false, placementId};
    overlayElapsed_ = 0.0;
    return true;
}

void SimulatedAdNetwork::ShowBanner(const std::string& placementId, const BannerLayout& layout) {
    banner_ = Banner{true, placementId, layout};
}

void SimulatedAdNetwork::FinishLoadNow(AdFormat format) {
    if (SlotOf(format).loading) FinishLoad(format);
}

// A load in progress is left running, and the listener is not told.
void SimulatedAdNetwork::Discard(AdFormat format) { SlotOf(format).ready = false; }

void SimulatedAdNetwork::FinishLoad(AdFormat format) {
    Slot& slot = SlotOf(format);
    // Cleared before the callbacks so that a Load made from OnLoadFailed is accepted.
    slot.loading = false;
    // Counted per format, no-fill failures included. With failFirstLoads 2, loads 1 and 2 fail and
    // load 3 succeeds.
    const int loadNumber = ++slot.loadsFinished;
    std::string error;
    if (!settings_.fill)
        error = "no fill";
    else if (loadNumber <= settings_.failFirstLoads)
        error = "simulated load failure";
    slot.ready = error.empty();
    if (!listener_) return;
    if (slot.ready)
        listener_->OnLoaded(format);
    else
        listener_->OnLoadFailed(format, error);
}

void SimulatedAdNetwork::Update(double deltaSeconds) {
    time_ += deltaSeconds;
    // Initialisation comes before the loads, so a zero-second load requested from OnInitialised
    // finishes in this same step.
    if (initialising_ && time_ >= initDueTime_) {
        initialising_ = false;
        initialised_ = true;
        if (listener_) listener_->OnInitialised();
    }
    for (auto format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner})
        if (SlotOf(format).loading && time_ >= SlotOf(format).dueTime) FinishLoad(format);
    UpdateOverlay(deltaSeconds);
}

void SimulatedAdNetwork::UpdateOverlay(double deltaSeconds) {
    if (!overlay_.showing) return;
    overlayElapsed_ += deltaSeconds;
    // Tested before the reward, so one long step past both times still closes unrewarded. The
    // smaller time wins: closing after 8 s on a 5 s video happens at 5 s.
    if (settings_.outcome == RewardedOutcome::Closed && !overlay_.rewardEarned &&
        overlayElapsed_ >= std::min(settings_.closeAfterSeconds, settings_.videoSeconds)) {
        Hide();
        return;
    }
    overlay_.secondsLeft = std::max(0.0, settings_.videoSeconds - overlayElapsed_);
    // The flag limits the reward to once per video, as with outcome Player the overlay stays up at
    // zero seconds.
    if (overlay_.secondsLeft <= 0.0 && !overlay_.rewardEarned) {
        overlay_.rewardEarned = true;
        if (listener_) listener_->OnRewardEarned();
        if (settings_.outcome == RewardedOutcome::Watched) Hide();
    }
}

void SimulatedAdNetwork::Close() {
    if (overlay_.showing) Hide();
}

void SimulatedAdNetwork::Hide() {
    // Cleared first so that OnHidden may start another video.
    overlay_.showing = false;
    if (listener_) listener_->OnHidden(AdFormat::Rewarded);
}

}  // namespace engine
