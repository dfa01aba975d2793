#pragma once
// Layers: the table of object layer names and numbers (0-31). The engine's
// own names are there from the start; content/layers.json adds the game's.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    // The number of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    // Names a layer (a later name for the same number replaces the earlier).
    // Throws std::out_of_range outside 0-31 and std::invalid_argument for an empty name.
    static void Set(int layer, const std::string& name);
    // Back to the engine's own names.
    static void Reset();
    // A mask of the named layers; throws std::invalid_argument for an unknown name.
    static int Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
