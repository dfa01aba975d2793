#pragma once
// LayerMask: a set of the 32 object layers as bits, built from layer numbers
// or from the layer names of the content's layer table (Layers).
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    static constexpr LayerMask FromLayer(int layer) { return LayerMask(layer >= 0 && layer < 32 ? int(1u << layer) : 0); }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((unsigned(value) >> layer) & 1u); }

    // The mask of the named layers. An unknown name is logged as an error and
    // left out, so a component made with a misspelt name still works with the rest.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Layer number of a name, -1 when unknown; "" for a layer without a name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

}  // namespace engine
