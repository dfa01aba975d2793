/*
 * Turns a JSON document into an AdsSettings, starting from the defaults and overwriting just the
 * keys that are present. Each object level has a table from key to reader; ReadObject walks the
 * JSON, picks the reader for each key and hands it the key's path, and the reader checks the value
 * before storing it. The first problem throws, so a half-filled result never reaches the caller.
 */
#include "engine/platform/ads/AdsSettings.h"

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;
using Reader = std::function<void(const Json&, const std::string& where)>;

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
    // Reads like "ads.json: /simulation/fill: expected true or false".
    throw std::runtime_error(fmt::format("{}: {}: {}", source, where, what));
}

// Applies each key of `object` through its reader; unknown keys are errors.
void ReadObject(const Json& object, const std::string& source, const std::string& path,
                const std::map<std::string, Reader>& readers) {
    if (!object.is_object()) Fail(source, path.empty() ? "/" : path, "expected an object");
    for (const auto& [key, value] : object.items()) {
        // The root passes an empty path, giving "/appKey"; the nested object passes "/simulation",
        // giving "/simulation/fill".
        const std::string where = path + "/" + key;
        auto it = readers.find(key);
        if (it == readers.end()) Fail(source, where, "unknown key");
        it->second(value, where);
    }
}

// The returned reader keeps references to `source` and `out`, so both must outlive it. FromJson
// meets this by using its readers before it returns.
Reader Text(const std::string& source, std::string& out) {
    return [&source, &out](const Json& v, const std::string& where) {
        if (!v.is_string()) Fail(source, where, "expected a string");
        out = v.get<std::string>();
    };
}

Reader Seconds(const std::string& source, double& out) {
    return [&source, &out](const Json& v, const std::string& where) {
        if (!v.is_number()) Fail(source, where, "expected a number of seconds");
        const double seconds = v.get<double>();
        // Written as a negated >= so that NaN is refused too; zero is accepted.
        if (!(seconds >= 0.0)) Fail(source, where, "must not be negative");
        out = seconds;
    };
}

}  // namespace

const std::string& AdsSettings::PlacementId(AdFormat format) const {
    switch (format) {
        case AdFormat::Rewarded: return rewardedPlacementId;
        case AdFormat::Interstitial: return interstitialPlacementId;
        case AdFormat::Banner: return bannerPlacementId;
    }
    // Reached only by a value outside the enum. Every path returns a reference to a member, valid
    // as long as this object is.
    return rewardedPlacementId;
}

AdsSettings AdsSettings::FromJson(const Json& json, const std::string& source) {
    AdsSettings s;
    auto& sim = s.simulation;
    const std::map<std::string, Reader> simulationReaders = {
        {"fill",
         [&](const Json& v, const std::string& where) {
             if (!v.is_boolean()) Fail(source, where, "expected true or false");
             sim.fill = v.get<bool>();
         }},
        {"failFirstLoads",
         [&](const Json& v, const std::string& where) {
             // The type is tested first because get would throw its own error, without the path,
             // on a string. The range is tested as long long, before the narrowing to int. 2.0 is
             // refused, being stored as a float.
             if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
                 Fail(source, where, "expected a whole number from 0 to 1000000");
             sim.failFirstLoads = v.get<int>();
         }},
        {"initSeconds", Seconds(source, sim.initSeconds)},
        {"loadSeconds", Seconds(source, sim.loadSeconds)},
        {"videoSeconds", Seconds(source, sim.videoSeconds)},
        {"closeAfterSeconds", Seconds(source, sim.closeAfterSeconds)},
        {"outcome",
         [&](const Json& v, const std::string& where) {
             // ParseRewardedOutcome writes the outcome itself, and only on a match.
             if (!v.is_string() || !ParseRewardedOutcome(v.get<std::string>(), sim.outcome))
                 Fail(source, where, "expected \"watched\", \"closed\" or \"player\"");
         }},
    };
    ReadObject(json, source, "",
               {
                   {"appKey", Text(source, s.appKey)},
                   {"rewardedPlacementId", Text(source, s.rewardedPlacementId)},
                   {"interstitialPlacementId", Text(source, s.interstitialPlacementId)},
                   {"bannerPlacementId", Text(source, s.bannerPlacementId)},
                   {"simulation",
                    [&](const Json& v, const std::string& where) {
                        // `where` becomes the path prefix of the nested keys.
                        ReadObject(v, source, where, simulationReaders);
                    }},
               });
    return s;
}

AdsSettings AdsSettings::FromJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot open the ads settings", path.string()));
    Json json;
    try {
        json = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(fmt::format("{}: not valid JSON: {}", path.string(), e.what()));
    }
    // Outside the try block, since errors from FromJson already carry the file name.
    return FromJson(json, path.string());
}

}  // namespace engine
