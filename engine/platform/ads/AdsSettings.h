#pragma once
// AdsSettings: the advertisement client's key, placement identifiers and the
// behaviour of the simulated network, in code or from a JSON file:
//   {"appKey": "...", "rewardedPlacementId": "...", "interstitialPlacementId": "...",
//    "bannerPlacementId": "...",
//    "simulation": {"fill": true, "failFirstLoads": 0, "initSeconds": 0, "loadSeconds": 1,
//                   "outcome": "watched" | "closed" | "player", "videoSeconds": 5,
//                   "closeAfterSeconds": 1}}
// Every key is optional.
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/ads/SimulatedAdNetwork.h"

namespace engine {

struct AdsSettings {
    std::string appKey = "saurpark-demo";
    std::string rewardedPlacementId = "DefaultRewardedVideo";
    std::string interstitialPlacementId = "DefaultInterstitial";
    std::string bannerPlacementId = "DefaultBanner";
    SimulatedAdNetwork::Settings simulation;

    const std::string& PlacementId(AdFormat format) const;

    // Throws std::runtime_error naming `source` and the JSON path of a key that
    // is unknown or has the wrong type or range.
    static AdsSettings FromJson(const nlohmann::json& json, const std::string& source);
    // Throws std::runtime_error naming the file when it cannot be read or parsed.
    static AdsSettings FromJsonFile(const std::filesystem::path& path);
};

}  // namespace engine
