/*
 * Forwards purchases and received ad rewards to the analytics layer, keeping no state of its own.
 * Purchases are sent as progression starts, rewards as rewarded video events.
 */
#include "game/core/GameAnalytics.h"

#include <fmt/format.h>

#include "engine/platform/Analytics.h"

namespace game {

// Level 2 with an object named "Gate" gives "2_Gate_Purchase".
std::string GameAnalytics::PurchaseProgression(int level, std::string_view revealedObjectName) {
    return fmt::format("{0}_{1}_Purchase", level, revealedObjectName);
}

void GameAnalytics::PurchaseStarted(int level, std::string_view revealedObjectName) {
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start,
                                           PurchaseProgression(level, revealedObjectName));
}

void GameAnalytics::RewardReceived(const std::string& placement) {
    engine::Analytics::NewAdEvent(engine::AdAction::RewardReceived, engine::AdType::RewardedVideo, SdkName, placement);
}

}  // namespace game
