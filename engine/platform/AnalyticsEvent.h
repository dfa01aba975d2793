#pragma once
// One analytics event as the back ends receive it.
#include <string>

#include "engine/platform/DateTime.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

struct AnalyticsEvent {
    enum class Kind { Initialise, Progression, Ad };

    Kind kind = Kind::Initialise;
    DateTime time;  // UTC, from the wall clock
    // Progression events.
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression;
    // Advertisement events.
    AdAction action = AdAction::RewardReceived;
    AdType adType = AdType::RewardedVideo;
    std::string sdkName;
    std::string placement;

    // "initialise", "progression", "ad"; "start", "complete", "fail";
    // "reward-received", …; "rewarded-video", … (the names written to files).
    static const char* Name(Kind kind);
    static const char* Name(ProgressionStatus status);
    static const char* Name(AdAction action);
    static const char* Name(AdType type);
};

}  // namespace engine
