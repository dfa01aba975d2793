#pragma once
// NavTileBuilder: voxelises the surface boxes touching one tile and cuts the
// result into height layers, ready for the tile cache, and builds the
// navigation tile of each layer as the tile cache would with no obstacle
// carved. Internal to the navigation module.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"

struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {

// One surface box in world space: its eight corners (bit 0 x, bit 1 y, bit 2
// z of the local box) and its area number.
struct NavBox {
    glm::vec3 corners[8];
    glm::vec3 min{0.0f}, max{0.0f};  // world bounds
    int area = 0;
};

// One height layer of a baked tile: the layer as the tile cache stores it, and
// the navigation tile built from it with no obstacle carved (empty when the
// layer has no polygon).
struct BakedLayer {
    int layer = 0;  // the layer's number in its tile column
    std::vector<unsigned char> cacheData;
    std::vector<unsigned char> navData;
};
using BakedTile = std::vector<BakedLayer>;

class NavTileBuilder {
public:
    explicit NavTileBuilder(const NavMeshBuildSettings& settings);

    float tileWorldSize() const;
    float borderWorldSize() const;  // how far beyond its edges a tile looks at geometry

    // Compressed tile cache layers for tile (tx, tz); empty when nothing walkable.
    std::vector<std::vector<unsigned char>> BuildTile(int tx, int tz, const std::vector<const NavBox*>& boxes,
                                                      dtTileCacheCompressor& compressor) const;

    // The layers of tile (tx, tz) with their navigation tiles.
    BakedTile BakeTile(int tx, int tz, const std::vector<const NavBox*>& boxes, dtTileCacheCompressor& compressor,
                       dtTileCacheMeshProcess& meshProcess) const;
    // The navigation tile of one stored layer, built the way the tile cache
    // builds it (regions, contours, polygons, the mesh process's flags) with
    // no obstacle marked; empty when the layer has no polygon.
    std::vector<unsigned char> NavTileOf(const std::vector<unsigned char>& cacheData, dtTileCacheCompressor& compressor,
                                         dtTileCacheMeshProcess& meshProcess) const;

    static constexpr int MaxLayers = 8;

private:
    NavMeshBuildSettings settings_;
};

}  // namespace engine
