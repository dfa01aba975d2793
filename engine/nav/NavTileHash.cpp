/*
 * Fingerprints tile columns and compares the fingerprints of two bakes. The boxes' order enters
 * the hash, so a tile whose boxes come in another order counts as changed.
 */
#include "engine/nav/NavTileHash.h"

namespace engine {

namespace {

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

uint64_t HashTile(const TileKey& key, const std::vector<const NavBox*>& boxes) {
    uint64_t h = 1469598103934665603ull;
    h = Fnv(h, &key, sizeof key);
    for (const NavBox* b : boxes) {
        h = Fnv(h, b->corners, sizeof b->corners);
        h = Fnv(h, &b->area, sizeof b->area);
    }
    return h;
}

std::vector<TileKey> ChangedTiles(const TileHashes& before, const TileHashes& now) {
    std::vector<TileKey> changed;
    for (const auto& [key, h] : now) {
        auto it = before.find(key);
        if (it == before.end() || it->second != h) changed.push_back(key);
    }
    // The loop above covered tiles present now; this one adds only vanished tiles, so no key is
    // listed twice.
    for (const auto& [key, h] : before)
        if (!now.count(key)) changed.push_back(key);
    return changed;
}

}  // namespace engine
