#pragma once
// NavTileStore: tiles baked before, kept by what they were baked from (the
// build settings, the tile's numbers and its boxes, byte for byte), so a park
// baked again unchanged — the level entered again, a tile baked ahead while
// the bake waited — costs no voxelisation. Shared by every world of the
// process; the least recently used tiles go once the store passes Capacity.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavTileHash.h"

namespace engine {

class NavTileStore {
public:
    static constexpr size_t Capacity = 16u << 20;  // bytes of baked tiles

    static NavTileStore& Instance();

    // What a tile is baked from, as the key it is kept by.
    static std::string InputOf(const NavMeshBuildSettings& settings, const TileKey& key,
                               const std::vector<const NavBox*>& boxes);

    // The tile baked from input, or null.
    std::shared_ptr<const BakedTile> Find(const std::string& input);
    void Put(const std::string& input, std::shared_ptr<const BakedTile> tile);
    void Clear();
    size_t bytes() const;

private:
    struct Entry {
        std::shared_ptr<const BakedTile> tile;
        size_t bytes = 0;
        std::list<std::string>::iterator use;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> uses_;  // most recently used first
    size_t bytes_ = 0;
};

}  // namespace engine
