#include "engine/nav/NavTileStore.h"

#include <cstring>

namespace engine {

namespace {

template <class T>
void Append(std::string& out, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

size_t SizeOf(const BakedTile& tile) {
    size_t n = sizeof(BakedTile);
    for (const BakedLayer& l : tile) n += sizeof(BakedLayer) + l.cacheData.size() + l.navData.size();
    return n;
}

}  // namespace

NavTileStore& NavTileStore::Instance() {
    static NavTileStore store;
    return store;
}

std::string NavTileStore::InputOf(const NavMeshBuildSettings& s, const TileKey& key,
                                  const std::vector<const NavBox*>& boxes) {
    std::string in;
    in.reserve(64 + boxes.size() * (sizeof(NavBox::corners) + sizeof(int)));
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) Append(in, f);
    Append(in, s.tileSize);
    Append(in, key.x);
    Append(in, key.z);
    for (const NavBox* b : boxes) {
        for (const glm::vec3& c : b->corners) {
            Append(in, c.x);
            Append(in, c.y);
            Append(in, c.z);
        }
        Append(in, b->area);
    }
    return in;
}

std::shared_ptr<const BakedTile> NavTileStore::Find(const std::string& input) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(input);
    if (it == entries_.end()) return nullptr;
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return it->second.tile;
}

void NavTileStore::Put(const std::string& input, std::shared_ptr<const BakedTile> tile) {
    if (!tile) return;
    const size_t size = SizeOf(*tile) + input.size();
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(input); it != entries_.end()) {
        bytes_ -= it->second.bytes;
        uses_.erase(it->second.use);
        entries_.erase(it);
    }
    uses_.push_front(input);
    entries_.emplace(input, Entry{std::move(tile), size, uses_.begin()});
    bytes_ += size;
    while (bytes_ > Capacity && uses_.size() > 1) {
        auto last = entries_.find(uses_.back());
        bytes_ -= last->second.bytes;
        entries_.erase(last);
        uses_.pop_back();
    }
}

void NavTileStore::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}

size_t NavTileStore::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace engine
