#pragma once
// Which tiles a bake must rebuild: each tile's boxes hash to a number (FNV-1a
// over the tile's numbers and its boxes' corners and areas), and a tile whose
// number changed, or that appeared or vanished, is rebuilt. Costs one pass
// over each tile's boxes: 8 corners and an area each.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/nav/NavTileBuilder.h"

namespace engine {

// A tile column by its numbers along x and z.
struct TileKey {
    int x, z;
    bool operator<(const TileKey& o) const { return x != o.x ? x < o.x : z < o.z; }
};

using TileHashes = std::map<TileKey, uint64_t>;

uint64_t HashTile(const TileKey& key, const std::vector<const NavBox*>& boxes);
// The tiles whose hash differs between before and now, or that only one has.
std::vector<TileKey> ChangedTiles(const TileHashes& before, const TileHashes& now);

}  // namespace engine
