/*
 * Loads rewarded, interstitial and banner ads through an AdNetwork and turns its callbacks into
 * rewards, retries and events. The constructor registers as listener and starts the network;
 * OnInitialised then requests each format, a failed load sets a retry time that Update acts on,
 * and hiding a rewarded video loads the next one. ShowRewardedAd keeps the success callback until
 * the reward is reported or the video is hidden. One shared instance is created on first use, or
 * replaced by Configure.
 */
#include "engine/platform/ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/ads/AdsWorldSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Global {
    std::unique_ptr<AdsManager> instance;
    AdsSettings defaults;
};

Global& G() {
    static Global global;
    return global;
}

constexpr AdFormat kLoadedFormats[] = {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner};

}  // namespace

const char* AdEventKindName(AdEvent::Kind kind) {
    switch (kind) {
        case AdEvent::Kind::LoadRequested: return "load_requested";
        case AdEvent::Kind::Loaded: return "loaded";
        case AdEvent::Kind::LoadFailed: return "load_failed";
        case AdEvent::Kind::RetryScheduled: return "retry_scheduled";
        case AdEvent::Kind::Shown: return "shown";
        case AdEvent::Kind::RewardEarned: return "reward_earned";
        case AdEvent::Kind::Hidden: return "hidden";
    }
    return "unknown";
}

AdsManager& AdsManager::Instance() {
    Global& g = G();
    if (!g.instance) g.instance = std::make_unique<AdsManager>(g.defaults, nullptr);
    if (World* world = World::Current()) world->GetSystem<AdsWorldSystem>();
    return *g.instance;
}

bool AdsManager::HasInstance() { return G().instance != nullptr; }

// Read only when Instance() creates a manager; an existing one keeps the settings it was built
// with.
void AdsManager::SetDefaultSettings(const AdsSettings& settings) { G().defaults = settings; }

AdsManager& AdsManager::Configure(const AdsSettings& settings, std::unique_ptr<AdNetwork> network) {
    Global& g = G();
    g.instance.reset();  // the old client lets go of its network before the new one starts
    g.instance = std::make_unique<AdsManager>(settings, std::move(network));
    if (World* world = World::Current()) world->GetSystem<AdsWorldSystem>();
    return *g.instance;
}

void AdsManager::DestroyInstance() { G().instance.reset(); }

AdsManager::AdsManager(const AdsSettings& settings, std::unique_ptr<AdNetwork> network)
    : settings_(settings), network_(std::move(network)) {
    if (!network_) {
        auto simulated = std::make_unique<SimulatedAdNetwork>(settings_.simulation);
        simulated_ = simulated.get();
        network_ = std::move(simulated);
    } else {
        // A supplied network may itself be the simulated one; otherwise this is null and the
        // simulation controls only log an error.
        simulated_ = dynamic_cast<SimulatedAdNetwork*>(network_.get());
    }
    // Set before Initialise, because the network may call OnInitialised from inside that call.
    network_->SetListener(this);
    network_->Initialise(settings_.appKey);
}

// network_ outlives this body, so it is detached first and cannot call back into a manager being
// torn down.
AdsManager::~AdsManager() { network_->SetListener(nullptr); }

double AdsManager::RetryDelay(int failedAttempts) {
    // Two to the power of the failure count, in seconds: 2 after the first failure, 4 after the
    // second, and 64 from the sixth on.
    return std::ldexp(1.0, std::clamp(failedAttempts, 0, 6));
}

double AdsManager::RetryIn(AdFormat format) const {
    const FormatTrack& t = Track(format);
    // -1 means no retry is planned; 0 means one is due and waits for the next Update.
    return t.retryAt < 0.0 ? -1.0 : std::max(0.0, t.retryAt - now_);
}

// onFail covers only a video that could not start. Once one is showing, onFail is not kept, so
// closing early calls neither callback.
void AdsManager::ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail) {
    if (!showingRewarded_ && network_->IsReady(AdFormat::Rewarded) &&
        network_->ShowRewarded(settings_.rewardedPlacementId)) {
        showingRewarded_ = true;
        pendingSuccess_ = std::move(onSuccess);
        Emit(AdEvent::Kind::Shown, AdFormat::Rewarded);
        return;
    }
    if (onFail) onFail();
}

void AdsManager::Update(double deltaSeconds) {
    // Advanced before the network runs, so a failure reported during this update counts its delay
    // from the new time.
    now_ += deltaSeconds;
    network_->Update(deltaSeconds);
    for (AdFormat format : kLoadedFormats) {
        FormatTrack& t = Track(format);
        if (t.retryAt >= 0.0 && now_ >= t.retryAt) {
            t.retryAt = -1.0;
            Load(format);
        }
    }
}

void AdsManager::Load(AdFormat format) {
    // A load started for another reason replaces the pending retry. Cleared before the network
    // call, which may fail at once and set a new one.
    Track(format).retryAt = -1.0;
    Emit(AdEvent::Kind::LoadRequested, format);
    network_->Load(format, settings_.PlacementId(format));
}

void AdsManager::OnInitialised() {
    initialised_ = true;
    for (AdFormat format : kLoadedFormats) Load(format);
}

void AdsManager::OnLoaded(AdFormat format) {
    Track(format).failedAttempts = 0;
    Emit(AdEvent::Kind::Loaded, format);
    // Only the first loaded banner triggers ShowBanner; later banner loads just emit their event.
    if (format == AdFormat::Banner && !bannerShown_) {
        network_->ShowBanner(settings_.bannerPlacementId, BannerLayout{});
        bannerShown_ = true;
    }
}

void AdsManager::OnLoadFailed(AdFormat format, const std::string& error) {
    FormatTrack& t = Track(format);
    ++t.failedAttempts;
    const double delay = RetryDelay(t.failedAttempts);
    // Stored before the events go out, so a handler asking RetryIn already sees the delay. A first
    // failure at time 10 retries at 12.
    t.retryAt = now_ + delay;
    Emit(AdEvent::Kind::LoadFailed, format, error);
    Emit(AdEvent::Kind::RetryScheduled, format, error, delay);
}

void AdsManager::OnRewardEarned() {
    Emit(AdEvent::Kind::RewardEarned, AdFormat::Rewarded);
    // Moved out first: the reward runs once even if it shows another video.
    auto success = std::move(pendingSuccess_);
    pendingSuccess_ = nullptr;
    if (success) success();
}

void AdsManager::OnHidden(AdFormat format) {
    Emit(AdEvent::Kind::Hidden, format);
    if (format != AdFormat::Rewarded) return;
    // The reward must arrive before the hide: afterwards the callback is gone and OnRewardEarned
    // only emits its event. The flag drops before the reload, so the next video can be shown.
    showingRewarded_ = false;
    pendingSuccess_ = nullptr;  // closed early: the reward never comes
    Load(AdFormat::Rewarded);
}

bool AdsManager::RequireSimulated(const char* what) {
    if (simulated_) return true;
    Log::Error(std::string("AdsManager: ") + what + " needs the simulated ad network");
    return false;
}

void AdsManager::SetRewardedReady(bool ready) {
    if (!RequireSimulated("SetRewardedReady")) return;
    simulated_->SetFill(ready);
    if (showingRewarded_) return;  // takes effect with the reload after this video
    // Goes through an ordinary Load, so the usual events are emitted; a load already under way is
    // reused instead of requested twice.
    if (ready) {
        if (network_->IsReady(AdFormat::Rewarded)) return;
        Track(AdFormat::Rewarded).failedAttempts = 0;
        if (!simulated_->IsLoading(AdFormat::Rewarded)) Load(AdFormat::Rewarded);
        simulated_->FinishLoadNow(AdFormat::Rewarded);
    } else if (network_->IsReady(AdFormat::Rewarded)) {
        simulated_->Discard(AdFormat::Rewarded);
        Load(AdFormat::Rewarded);
    }
}

void AdsManager::SetRewardedOutcome(RewardedOutcome outcome) {
    if (RequireSimulated("SetRewardedOutcome")) simulated_->SetOutcome(outcome);
}

void AdsManager::Emit(AdEvent::Kind kind, AdFormat format, std::string detail, double retryDelay) {
    // Runs the handler in the middle of the calling method, so it sees the state exactly as set up
    // to that point.
    if (eventHandler_)
        eventHandler_(AdEvent{kind, format, settings_.PlacementId(format), std::move(detail), retryDelay});
}

}  // namespace engine
