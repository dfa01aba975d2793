/*
 * Maps each enum value to the fixed lower-case text that stands for it in written events and in
 * the log. The four overloads are plain switches over string literals, so the returned pointers
 * stay valid for the whole run and nobody frees them. Renaming a text changes what later files
 * contain.
 */
#include "engine/platform/AnalyticsEvent.h"

namespace engine {

const char* AnalyticsEvent::Name(Kind kind) {
    switch (kind) {
        case Kind::Initialise: return "initialise";
        case Kind::Progression: return "progression";
        case Kind::Ad: return "ad";
    }
    // Reached only by a value cast from outside the enumerators, since each enumerator returns
    // above.
    return "?";
}

const char* AnalyticsEvent::Name(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

const char* AnalyticsEvent::Name(AdAction action) {
    switch (action) {
        case AdAction::Clicked: return "clicked";
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed-show";
        case AdAction::RewardReceived: return "reward-received";
        case AdAction::Request: return "request";
        case AdAction::Loaded: return "loaded";
    }
    return "?";
}

const char* AnalyticsEvent::Name(AdType type) {
    switch (type) {
        case AdType::Video: return "video";
        case AdType::RewardedVideo: return "rewarded-video";
        case AdType::Playable: return "playable";
        case AdType::Interstitial: return "interstitial";
        case AdType::OfferWall: return "offer-wall";
        case AdType::Banner: return "banner";
    }
    return "?";
}

}  // namespace engine
