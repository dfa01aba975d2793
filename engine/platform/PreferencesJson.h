#pragma once
// The preference values as JSON, for `saurpark prefs dump`:
// {"Cash": {"type": "int", "value": 100}, ...}, keys in sorted order.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class PreferencesJson {
public:
    static nlohmann::ordered_json Dump(const std::map<std::string, PreferenceStore::Value>& values);
};

}  // namespace engine
