#pragma once
// LayerMask: a set of the 32 object layers as bits, built from layer numbers
// or from the layer names content gives them.
#include <functional>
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
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (unsigned(value) >> layer) & 1u; }

    // The mask of the named layers. An unknown name is logged as an error and
    // left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Layer number of a name, -1 when unknown; empty name for an unnamed layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);

    // Where names come from (the content's layer table). Without one, only
    // the fixed default names are known.
    struct Names {
        std::function<int(std::string_view)> nameToLayer;
        std::function<std::string(int)> layerToName;
    };
    static void SetNames(Names names);
};

}  // namespace engine
