#include "engine/physics/LayerMask.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
LayerMask::Names& CurrentNames() {
    static LayerMask::Names names;
    return names;
}
}  // namespace

void LayerMask::SetNames(Names names) { CurrentNames() = std::move(names); }

int LayerMask::NameToLayer(std::string_view name) {
    if (auto& n = CurrentNames(); n.nameToLayer) return n.nameToLayer(name);
    return name == "Default" ? 0 : -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (auto& n = CurrentNames(); n.layerToName) return n.layerToName(layer);
    return layer == 0 ? "Default" : "";
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer < 0 || layer > 31) {
            Log::Error("Unknown layer name \"" + std::string(name) + "\"");
            continue;
        }
        mask.value |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace engine
