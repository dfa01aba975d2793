#pragma once
// EdgeModels: where the world ends. A level's walls stand on a shore: a bank
// of grass with a wall of trees and boulders runs along them, and beyond lies
// the sea, so the view never runs off into nothing.
#include "app/meshes/MeshData.h"

namespace app::meshes {

class EdgeModels {
public:
    static constexpr float kStripLength = 40.0f;  // metres along x
    static constexpr float kStripDepth = 10.0f;   // metres along z, the sea side at +z
    // A strip of shore: a grassy bank with a sandy beach towards +z, trees of
    // a few heights and boulders; its inner edge at z = -kStripDepth / 2.
    // Each variant places its trees differently.
    static MeshData ForestStrip(int variant);
    // The sea round the world: a square of water 600 m across at y = 0,
    // darker towards its rim.
    static MeshData Sea();
};

}  // namespace app::meshes
