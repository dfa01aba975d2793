/*
 * Keeps one program-wide table of 32 layer names, where a layer's number is its index and an empty
 * string marks an unnamed layer. Lookups scan the table, Set and Reset change it for every later
 * caller, and Mask turns names into bits through NameToLayer.
 */
#include "engine/content/Layers.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so it is ready even when called during static initialisation elsewhere.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, layer 3 by default.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::Set(int layer, const std::string& name) {
    // Both checks come before any change, so a throw leaves the table as it was.
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
    if (name.empty()) throw std::invalid_argument("layer " + std::to_string(layer) + " needs a name");
    auto& names = Names();
    // One name, one layer: renaming moves the name.
    for (auto& n : names)
        if (n == name) n.clear();
    names[static_cast<size_t>(layer)] = name;
}

void Layers::Reset() { Names() = DefaultNames(); }

int Layers::Mask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
        // Layer n sets bit n: "Default" and "UI" at layers 0 and 5 give 1 + 32 = 33.
        mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
