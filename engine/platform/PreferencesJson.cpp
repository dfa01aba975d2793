#include "engine/platform/PreferencesJson.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace engine {

nlohmann::ordered_json PreferencesJson::Dump(const std::map<std::string, PreferenceStore::Value>& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            if (std::isfinite(*f)) {
                // The shortest text that reads back as the same float, so 0.1f
                // shows as 0.1 rather than 0.10000000149011612.
                entry["value"] = std::stod(fmt::format("{}", *f));
            } else {
                entry["value"] = fmt::format("{}", *f);  // JSON has no NaN or infinity
            }
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        out[key] = std::move(entry);
    }
    return out;
}

}  // namespace engine
