#pragma once
// AdsManager: the advertisement client. Loads a rewarded video, an
// interstitial and a banner once the network has initialised, reloads after
// each show, retries a failed load after 2^min(6, failed attempts) seconds and
// shows the banner at the bottom centre on white once it has loaded.
// Interstitials are kept loaded but never shown. Runs on game time: inside a
// World the frame loop calls Update (see AdsWorldSystem); otherwise the owner
// does. Main thread only. The game should touch Instance() at start so the
// first video is loading before the first button press.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdsSettings.h"
#include "engine/platform/ads/SimulatedAdNetwork.h"

namespace engine {

struct AdEvent {
    enum class Kind { LoadRequested, Loaded, LoadFailed, RetryScheduled, Shown, RewardEarned, Hidden };
    Kind kind;
    AdFormat format;
    std::string placementId;
    std::string detail;         // load error
    double retryDelay = 0.0;    // RetryScheduled
};

const char* AdEventKindName(AdEvent::Kind kind);

class AdsManager : private AdNetwork::Listener {
public:
    // The client, created on first use with the configured settings (the
    // defaults if none) and a simulated network built from them. Hooks the
    // client into the current world's frame loop.
    static AdsManager& Instance();
    static bool HasInstance();
    // Settings for the next instance created on demand.
    static void SetDefaultSettings(const AdsSettings& settings);
    // Replaces the instance with one on `network` (a simulated one from the
    // settings when null).
    static AdsManager& Configure(const AdsSettings& settings, std::unique_ptr<AdNetwork> network = nullptr);
    // Destroys the instance; the next Instance() makes a new one.
    static void DestroyInstance();

    AdsManager(const AdsSettings& settings, std::unique_ptr<AdNetwork> network);
    ~AdsManager() override;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Shows the ready rewarded video; `onSuccess` runs once when the reward is
    // earned (a video closed early runs nothing). With no video ready `onFail`
    // runs, if given.
    void ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail = {});

    void Update(double deltaSeconds);

    bool IsInitialised() const { return initialised_; }
    bool IsRewardedReady() const { return network_->IsReady(AdFormat::Rewarded); }
    bool IsInterstitialReady() const { return network_->IsReady(AdFormat::Interstitial); }
    bool IsShowingRewarded() const { return showingRewarded_; }
    bool IsBannerShown() const { return bannerShown_; }
    int FailedAttempts(AdFormat format) const { return Track(format).failedAttempts; }
    // Seconds until the pending retry of that format, or a negative number when none is pending.
    double RetryIn(AdFormat format) const;
    // Game time seen by the client.
    double Time() const { return now_; }

    const AdsSettings& Settings() const { return settings_; }
    AdNetwork& Network() { return *network_; }
    // The simulated network, or null on a real one.
    SimulatedAdNetwork* Simulated() { return simulated_; }

    // Headless script control ({"do":"ads","ready":...,"outcome":...}); on a
    // real network these log an error and change nothing.
    // ready true: a rewarded video is ready now and loads succeed from then on;
    // false: the ready video is dropped and loads fail until set true again.
    void SetRewardedReady(bool ready);
    void SetRewardedOutcome(RewardedOutcome outcome);

    // Every step of the ad life cycle, for logs and state dumps. The game's
    // analytics events are sent by its own success callbacks, not from here.
    void SetEventHandler(std::function<void(const AdEvent&)> handler) { eventHandler_ = std::move(handler); }

    // The retry delay after `failedAttempts` failures in a row.
    static double RetryDelay(int failedAttempts);

private:
    struct FormatTrack {
        int failedAttempts = 0;
        double retryAt = -1.0;  // game time of the pending retry; negative when none
    };
    FormatTrack& Track(AdFormat format) { return tracks_[static_cast<size_t>(format)]; }
    const FormatTrack& Track(AdFormat format) const { return tracks_[static_cast<size_t>(format)]; }

    void Load(AdFormat format);
    void Emit(AdEvent::Kind kind, AdFormat format, std::string detail = {}, double retryDelay = 0.0);
    bool RequireSimulated(const char* what);

    void OnInitialised() override;
    void OnLoaded(AdFormat format) override;
    void OnLoadFailed(AdFormat format, const std::string& error) override;
    void OnRewardEarned() override;
    void OnHidden(AdFormat format) override;

    AdsSettings settings_;
    std::unique_ptr<AdNetwork> network_;
    SimulatedAdNetwork* simulated_ = nullptr;
    double now_ = 0.0;
    bool initialised_ = false;
    bool showingRewarded_ = false;
    bool bannerShown_ = false;
    std::function<void()> pendingSuccess_;
    std::array<FormatTrack, 3> tracks_{};
    std::function<void(const AdEvent&)> eventHandler_;
};

}  // namespace engine
