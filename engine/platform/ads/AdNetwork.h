#pragma once
// AdNetwork: the advertisement SDK as AdsManager sees it. A phone build binds a
// real SDK behind this; desktop and headless runs use SimulatedAdNetwork.
// Everything happens on the main thread; results come back through the
// listener, from Update or from the call itself.
#include <string>

namespace engine {

enum class AdFormat { Rewarded, Interstitial, Banner };

const char* AdFormatName(AdFormat format);

enum class BannerPosition { BottomCenter };

struct BannerLayout {
    BannerPosition position = BannerPosition::BottomCenter;
    // Background behind the banner, RGBA 0..1.
    float background[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class AdNetwork {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitialised() = 0;
        virtual void OnLoaded(AdFormat format) = 0;
        virtual void OnLoadFailed(AdFormat format, const std::string& error) = 0;
        // The player watched enough of the rewarded video to earn the reward.
        virtual void OnRewardEarned() = 0;
        // A shown ad went away (watched or closed early).
        virtual void OnHidden(AdFormat format) = 0;
    };

    virtual ~AdNetwork() = default;

    void SetListener(Listener* listener) { listener_ = listener; }

    virtual void Initialise(const std::string& appKey) = 0;
    // Starts loading one ad of that format; OnLoaded or OnLoadFailed follows.
    virtual void Load(AdFormat format, const std::string& placementId) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Shows the loaded rewarded video; false when none could be shown.
    virtual bool ShowRewarded(const std::string& placementId) = 0;
    virtual void ShowBanner(const std::string& placementId, const BannerLayout& layout) = 0;
    // Game time passes.
    virtual void Update(double deltaSeconds) = 0;

protected:
    Listener* listener_ = nullptr;
};

}  // namespace engine
