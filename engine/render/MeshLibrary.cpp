#include "engine/render/MeshLibrary.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/render/PrimitiveMesh.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
    Library() {
        for (PrimitiveType t : PrimitiveMesh::kAll) meshes[PrimitiveMesh::Name(t)] = PrimitiveMesh::Create(t);
    }
};
Library& Get() {
    static Library library;
    return library;
}
std::atomic<uint64_t> generation{1};
}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    Library& l = Get();
    std::lock_guard lock(l.mutex);
    auto it = l.meshes.find(name);
    // The returned pointer keeps the mesh alive even if Register replaces the entry later.
    return it == l.meshes.end() ? nullptr : it->second;
}

void MeshLibrary::Register(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    Library& l = Get();
    std::lock_guard lock(l.mutex);
    l.meshes[name] = std::move(mesh);
    generation.fetch_add(1, std::memory_order_release);
}

uint64_t MeshLibrary::Generation() { return generation.load(std::memory_order_acquire); }

std::vector<std::string> MeshLibrary::Names() {
    Library& l = Get();
    std::lock_guard lock(l.mutex);
    std::vector<std::string> out;
    for (auto& [n, m] : l.meshes) out.push_back(n);
    return out;
}

}  // namespace engine
