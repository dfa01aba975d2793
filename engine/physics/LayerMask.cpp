/*
 * Turns layer names into numbers and masks through the content's layer table.
 */
#include "engine/physics/LayerMask.h"

#include "engine/base/Log.h"
#include "engine/content/Layers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // Also protects the shift below, which is undefined for counts outside 0 to 31.
        if (layer < 0 || layer > 31) {
            Log::Error("Unknown layer name \"" + std::string(name) + "\"");
            continue;
        }
        // Layers 0 and 3 together give 9.
        mask.value |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace engine
