#pragma once
// NavTileBuilder: voxelises the surface boxes touching one tile and cuts the
// result into height layers, ready for the tile cache. Internal to the
// navigation module.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"

struct dtTileCacheCompressor;

namespace engine {

// One surface box in world space: its eight corners (bit 0 x, bit 1 y, bit 2
// z of the local box) and its area number.
struct NavBox {
    glm::vec3 corners[8];
    glm::vec3 min{0.0f}, max{0.0f};  // world bounds
    int area = 0;
};

class NavTileBuilder {
public:
    explicit NavTileBuilder(const NavMeshBuildSettings& settings);

    float tileWorldSize() const;
    float borderWorldSize() const;  // how far beyond its edges a tile looks at geometry

    // Compressed tile cache layers for tile (tx, tz); empty when nothing walkable.
    std::vector<std::vector<unsigned char>> BuildTile(int tx, int tz, const std::vector<const NavBox*>& boxes,
                                                      dtTileCacheCompressor& compressor) const;

    static constexpr int MaxLayers = 8;

private:
    NavMeshBuildSettings settings_;
};

}  // namespace engine
