#include "app/meshes/LandmarkMeshes.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/meshes/PrimitiveMeshes.h"
#include "engine/render/MeshLibrary.h"

namespace app::meshes {
namespace {

// Colours kept as they are (alpha 1), from the sprite palette's families.
constexpr glm::vec4 kStone{0.55f, 0.58f, 0.62f, 1.0f};
constexpr glm::vec4 kStoneDark{0.36f, 0.39f, 0.44f, 1.0f};
constexpr glm::vec4 kBasalt{0.22f, 0.2f, 0.24f, 1.0f};
constexpr glm::vec4 kLava{1.0f, 0.45f, 0.12f, 1.0f};
constexpr glm::vec4 kGlow{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kEarth{0.55f, 0.38f, 0.24f, 1.0f};
constexpr glm::vec4 kSoot{0.5f, 0.5f, 0.52f, 1.0f};
constexpr glm::vec4 kWater{0.35f, 0.7f, 0.95f, 1.0f};
constexpr glm::vec4 kFoam{0.85f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 kMoss{0.36f, 0.62f, 0.3f, 1.0f};
constexpr glm::vec4 kCream{1.0f, 0.96f, 0.86f, 1.0f};
constexpr glm::vec4 kSpot{0.5f, 0.72f, 0.45f, 1.0f};
constexpr glm::vec4 kBark{0.62f, 0.43f, 0.26f, 1.0f};
constexpr glm::vec4 kBarkDark{0.45f, 0.3f, 0.18f, 1.0f};
constexpr glm::vec4 kRoof{0.8f, 0.3f, 0.22f, 1.0f};
constexpr glm::vec4 kCave{0.08f, 0.06f, 0.1f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.79f, 0.24f, 1.0f};

// Places painted primitives into one mesh.
class Parts {
public:
    void Blob(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, glm::vec3 eulerDeg = {}, int rings = 6, int segments = 9) {
        Add(PrimitiveMeshes::Sphere(rings, segments), Placed(centre, eulerDeg, radii * 2.0f), color);
    }
    void Block(glm::vec3 centre, glm::vec3 size, glm::vec4 color, glm::vec3 eulerDeg = {}) {
        Add(PrimitiveMeshes::Cube(), Placed(centre, eulerDeg, size), color);
    }
    // An upright frustum: base centre, radii at the bottom and the top, height.
    void Cone(glm::vec3 base, float r0, float r1, float height, glm::vec4 color, int segments = 10, glm::vec3 eulerDeg = {}) {
        Add(PrimitiveMeshes::Frustum(r0, r1, segments), Placed(base, eulerDeg, {1.0f, height, 1.0f}), color);
    }
    MeshData Done() const { return mesh_.Faceted(); }

private:
    static glm::mat4 Placed(glm::vec3 at, glm::vec3 eulerDeg, glm::vec3 scale) {
        return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(glm::quat(glm::radians(eulerDeg))) *
               glm::scale(glm::mat4(1.0f), scale);
    }
    void Add(MeshData part, const glm::mat4& t, glm::vec4 color) {
        part.Paint(color);
        mesh_.Append(part, t);
    }
    MeshData mesh_;
};

// Points around a circle, turned by a start angle.
glm::vec3 Around(float radius, int i, int count, float y = 0.0f, float start = 0.0f) {
    const float a = start + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// The crater the meteor struck: a broken ring of scorched rock with glowing
// embers in its floor.
MeshData MeteorCrater() {
    Parts p;
    p.Cone({0, 0, 0}, 3.4f, 2.6f, 0.35f, kEarth, 12);
    for (int i = 0; i < 11; ++i) {
        const float s = 0.55f + 0.25f * static_cast<float>((i * 7) % 4) / 3.0f;
        p.Blob(Around(2.9f, i, 11, 0.35f, 0.3f), {s, s * 0.7f, s * 0.9f}, i % 3 ? kStoneDark : kBasalt,
               {0, static_cast<float>(i * 37), 0});
    }
    for (int i = 0; i < 6; ++i) p.Blob(Around(1.5f, i, 6, 0.38f, 0.5f), {0.3f, 0.08f, 0.3f}, kLava);
    return p.Done();
}

// The meteor itself: a lumpy dark rock veined with glowing cracks.
MeshData MeteorRock() {
    Parts p;
    p.Blob({0, 1.0f, 0}, {1.1f, 0.95f, 1.05f}, kBasalt, {10, 20, 0}, 6, 10);
    p.Blob({0.5f, 1.5f, 0.3f}, {0.6f, 0.5f, 0.55f}, kBasalt, {0, 40, 15});
    p.Blob({-0.55f, 0.7f, -0.2f}, {0.55f, 0.5f, 0.6f}, kStoneDark, {5, 70, 0});
    for (int i = 0; i < 5; ++i) p.Blob(Around(1.0f, i, 5, 0.8f + 0.15f * static_cast<float>(i % 3), 0.2f), {0.18f, 0.45f, 0.12f}, kGlow, {0, static_cast<float>(i * 72), 20});
    return p.Done();
}

// A cone of dark rock with a lava-filled crater and lava runs down its side.
MeshData Volcano() {
    Parts p;
    p.Cone({0, 0, 0}, 7.0f, 2.4f, 6.5f, kEarth, 12);
    p.Cone({0, 6.5f, 0}, 2.4f, 2.0f, 0.6f, kBasalt, 12);
    p.Cone({0, 6.6f, 0}, 1.8f, 1.7f, 0.45f, kLava, 10);
    for (int i = 0; i < 4; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 4.0f + 0.4f;
        const glm::vec3 dir{std::cos(a), 0, std::sin(a)};
        const float yaw = -glm::degrees(a) + 90.0f;
        p.Block(dir * 3.6f + glm::vec3(0, 3.6f, 0), {0.5f, 6.0f, 0.18f}, kLava, {0, yaw, 0});
        p.Blob(dir * 6.8f + glm::vec3(0, 0.3f, 0), {1.0f, 0.6f, 0.9f}, kStoneDark, {0, yaw, 0});
    }
    for (int i = 0; i < 7; ++i) p.Blob(Around(7.2f, i, 7, 0.2f, 0.9f), {0.8f, 0.5f, 0.7f}, kBasalt);
    return p.Done();
}

// The plume over the crater; scaled up when the volcano erupts.
MeshData VolcanoSmoke() {
    Parts p;
    p.Blob({0, 0.8f, 0}, {1.2f, 0.9f, 1.2f}, kSoot);
    p.Blob({0.7f, 1.8f, 0.3f}, {1.0f, 0.8f, 1.0f}, kSoot);
    p.Blob({-0.5f, 2.6f, -0.2f}, {1.3f, 0.9f, 1.1f}, kSoot);
    p.Blob({0.2f, 3.5f, 0.1f}, {0.9f, 0.7f, 0.9f}, kFoam);
    return p.Done();
}

// A cliff of stacked stone with moss on its ledges; the water falls from
// its lip at z = 1.2 into the pool in front.
MeshData WaterfallCliff() {
    Parts p;
    p.Block({0, 2.0f, -0.4f}, {7.0f, 4.0f, 3.0f}, kStone);
    p.Block({-2.6f, 3.0f, -0.2f}, {2.6f, 6.0f, 3.4f}, kStoneDark, {0, 8, 0});
    p.Block({2.7f, 2.6f, -0.3f}, {2.4f, 5.2f, 3.2f}, kStoneDark, {0, -10, 0});
    p.Block({0, 4.3f, -0.2f}, {3.2f, 0.6f, 3.0f}, kStone);
    p.Block({-2.6f, 6.1f, -0.2f}, {2.8f, 0.3f, 3.6f}, kMoss, {0, 8, 0});
    p.Block({2.7f, 5.3f, -0.3f}, {2.6f, 0.3f, 3.4f}, kMoss, {0, -10, 0});
    p.Block({0, 4.65f, -0.2f}, {3.4f, 0.2f, 3.1f}, kMoss);
    for (int i = 0; i < 5; ++i) p.Blob({-3.0f + 1.5f * static_cast<float>(i), 0.4f, 1.9f}, {0.6f, 0.45f, 0.5f}, kStoneDark);
    return p.Done();
}

// The falling sheet of water with its foam.
MeshData WaterfallWater() {
    Parts p;
    p.Block({0, 2.35f, 1.25f}, {2.4f, 4.5f, 0.25f}, kWater);
    p.Block({-0.6f, 2.35f, 1.4f}, {0.25f, 4.5f, 0.1f}, kFoam);
    p.Block({0.7f, 2.35f, 1.4f}, {0.2f, 4.5f, 0.1f}, kFoam);
    p.Blob({0, 0.3f, 1.6f}, {1.6f, 0.35f, 0.6f}, kFoam);
    return p.Done();
}

MeshData WaterfallPool() {
    Parts p;
    p.Cone({0, 0, 3.2f}, 3.0f, 3.0f, 0.12f, kWater, 14);
    for (int i = 0; i < 10; ++i) p.Blob(Around(3.1f, i, 10, 0.15f) + glm::vec3(0, 0, 3.2f), {0.45f, 0.3f, 0.4f}, kStone);
    return p.Done();
}

// The giant egg's lower shell (it stays in the nest) and its cap, which the
// hatching lifts; both spotted green on cream.
MeshData EggShell(bool cap) {
    Parts p;
    if (cap) {
        p.Cone({0, 0, 0}, 1.25f, 0.2f, 1.2f, kCream, 12);
        p.Blob({0, 1.1f, 0}, {0.45f, 0.3f, 0.45f}, kCream);
        p.Blob({0.7f, 0.45f, 0.55f}, {0.3f, 0.25f, 0.1f}, kSpot, {0, 50, 0});
        p.Blob({-0.6f, 0.7f, -0.45f}, {0.25f, 0.2f, 0.1f}, kSpot, {0, -40, 0});
    } else {
        p.Cone({0, 0.35f, 0}, 0.7f, 1.25f, 0.6f, kCream, 12);
        p.Cone({0, 0.95f, 0}, 1.25f, 1.3f, 0.9f, kCream, 12);
        p.Blob({0, 0.4f, 0}, {0.75f, 0.4f, 0.75f}, kCream);
        // The jagged rim where it breaks.
        for (int i = 0; i < 8; ++i) p.Cone(Around(1.1f, i, 8, 1.8f), 0.28f, 0.0f, 0.35f, kCream, 4);
        p.Blob({0.95f, 1.1f, 0.6f}, {0.1f, 0.3f, 0.28f}, kSpot, {0, 35, 0});
        p.Blob({-1.0f, 0.8f, 0.4f}, {0.1f, 0.25f, 0.22f}, kSpot, {0, -25, 0});
        p.Blob({0.2f, 1.3f, -1.1f}, {0.3f, 0.22f, 0.1f}, kSpot);
    }
    return p.Done();
}

MeshData EggNest() {
    Parts p;
    p.Cone({0, 0, 0}, 2.2f, 2.0f, 0.25f, kBarkDark, 12);
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 at = Around(1.9f, i, 14, 0.4f);
        p.Block(at, {1.4f, 0.18f, 0.18f}, i % 2 ? kBark : kBarkDark,
                {static_cast<float>((i % 3) * 10), -glm::degrees(std::atan2(at.z, at.x)) + 90.0f, 15.0f});
    }
    p.Blob({1.6f, 0.5f, 1.2f}, {0.4f, 0.25f, 0.3f}, kMoss);
    p.Blob({-1.7f, 0.5f, -0.9f}, {0.35f, 0.2f, 0.3f}, kMoss);
    return p.Done();
}

// An alpha's lair: a mound of boulders round a dark cave mouth facing +z,
// with bones by the entrance and a gold-crowned stone over it.
MeshData Lair() {
    Parts p;
    p.Blob({0, 1.3f, -1.0f}, {3.6f, 2.4f, 2.8f}, kStoneDark, {0, 0, 0}, 7, 12);
    for (int i = 0; i < 9; ++i) p.Blob(Around(3.4f, i, 9, 0.6f, 0.2f) + glm::vec3(0, 0, -1.0f), {1.2f, 0.9f, 1.0f}, i % 2 ? kStone : kStoneDark, {0, static_cast<float>(i * 40), 0});
    p.Blob({0, 1.0f, 1.55f}, {1.4f, 1.2f, 0.5f}, kCave);
    p.Block({-1.4f, 0.15f, 2.4f}, {0.9f, 0.15f, 0.15f}, kCream, {0, 30, 0});
    p.Block({1.3f, 0.15f, 2.6f}, {0.7f, 0.15f, 0.15f}, kCream, {0, -50, 0});
    p.Blob({0, 3.8f, -0.6f}, {0.8f, 0.5f, 0.7f}, kStone);
    for (int i = 0; i < 5; ++i) p.Cone(Around(0.45f, i, 5, 4.1f) + glm::vec3(0, 0, -0.6f), 0.16f, 0.0f, 0.45f, kGold, 4);
    return p.Done();
}

// The stable: a wooden barn with a red roof and a wide door facing +z.
MeshData Stable() {
    Parts p;
    p.Block({0, 1.5f, 0}, {6.0f, 3.0f, 4.0f}, kBark);
    p.Block({0, 1.2f, 2.01f}, {2.6f, 2.4f, 0.1f}, kBarkDark);
    p.Block({0, 1.2f, 2.05f}, {2.6f, 0.2f, 0.1f}, kCream, {0, 0, 42});
    p.Block({0, 1.2f, 2.05f}, {2.6f, 0.2f, 0.1f}, kCream, {0, 0, -42});
    p.Block({0, 3.55f, -1.05f}, {6.6f, 0.2f, 2.6f}, kRoof, {-35, 0, 0});
    p.Block({0, 3.55f, 1.05f}, {6.6f, 0.2f, 2.6f}, kRoof, {35, 0, 0});
    p.Block({0, 3.35f, 0}, {5.8f, 1.4f, 0.2f}, kBark, {0, 90, 0});
    for (float x : {-3.0f, 3.0f})
        for (float z : {-2.0f, 2.0f}) p.Block({x, 1.5f, z}, {0.35f, 3.0f, 0.35f}, kBarkDark);
    p.Blob({2.2f, 0.4f, 2.6f}, {0.6f, 0.4f, 0.5f}, kGold);  // a hay bale
    return p.Done();
}

const std::map<std::string, std::function<MeshData()>, std::less<>>& Builders() {
    static const std::map<std::string, std::function<MeshData()>, std::less<>> builders{
        {"MeteorCrater", MeteorCrater},
        {"MeteorRock", MeteorRock},
        {"Volcano", Volcano},
        {"VolcanoSmoke", VolcanoSmoke},
        {"WaterfallCliff", WaterfallCliff},
        {"WaterfallWater", WaterfallWater},
        {"WaterfallPool", WaterfallPool},
        {"EggBottom", [] { return EggShell(false); }},
        {"EggTop", [] { return EggShell(true); }},
        {"EggNest", EggNest},
        {"Lair", Lair},
        {"Stable", Stable},
    };
    return builders;
}

constexpr std::string_view kPrefix = "landmark/";

}  // namespace

const std::vector<std::string>& LandmarkMeshes::PartNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, build] : Builders()) out.push_back(name);
        return out;
    }();
    return names;
}

std::optional<MeshData> LandmarkMeshes::ByName(std::string_view meshName) {
    if (meshName.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const auto it = Builders().find(meshName.substr(kPrefix.size()));
    if (it == Builders().end()) return std::nullopt;
    return it->second();
}

void LandmarkMeshes::RegisterAll() {
    for (const auto& [part, build] : Builders()) {
        const std::string name = std::string(kPrefix) + part;
        if (engine::MeshLibrary::Contains(name)) continue;
        engine::MeshLibrary::Register(name, build().ToEngine(name));
    }
}

}  // namespace app::meshes
