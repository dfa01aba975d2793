#include "app/meshes/EdgeModels.h"

#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "app/meshes/ModelBuilder.h"

namespace app::meshes {
namespace {

using namespace palette;

// Its own little sequence of numbers, so the shape of the shore never touches
// the game's random source.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {  // 0 to 1
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

void PineTree(ModelBuilder& b, glm::vec3 at, float height) {
    b.Cylinder(at, at + glm::vec3(0, height * 0.3f, 0), height * 0.06f, height * 0.045f, kBarkDark, 5);
    const glm::vec4 shades[3] = {kLeafDark, Rgb(0x4FA043), Rgb(0x5DB04A)};
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i) / 3.0f;
        const float base = height * (0.22f + 0.24f * t), r = height * (0.3f - 0.07f * static_cast<float>(i));
        b.Cylinder(at + glm::vec3(0, base, 0), at + glm::vec3(0, base + height * 0.42f, 0), r, 0.0f, shades[i], 7);
    }
}

void RoundTree(ModelBuilder& b, glm::vec3 at, float height) {
    b.Cylinder(at, at + glm::vec3(0, height * 0.45f, 0), height * 0.07f, height * 0.05f, kBark, 5);
    b.Ellipsoid(at + glm::vec3(0, height * 0.62f, 0), glm::vec3(height * 0.3f, height * 0.28f, height * 0.3f), kLeaf, 4, 7);
    b.Ellipsoid(at + glm::vec3(height * 0.12f, height * 0.78f, -height * 0.08f), glm::vec3(height * 0.17f), Rgb(0x7FD35A), 3, 6);
}

}  // namespace

MeshData EdgeModels::ForestStrip(int variant) {
    ModelBuilder b;
    Scatter rng(static_cast<uint32_t>(variant) + 7u);
    const float l = kStripLength, d = kStripDepth;
    // The bank: grass on the land side, a beach sloping into the sea.
    b.Box({0, -0.25f, -d * 0.2f}, {l, 0.6f, d * 0.6f}, Rgb(0x7DBE55));
    b.Box({0, -0.45f, d * 0.3f}, {l, 0.4f, d * 0.4f}, kSand, {-4, 0, 0});
    // Two rows of trees along the bank, tall at the back.
    for (int row = 0; row < 2; ++row) {
        const int count = row == 0 ? 11 : 9;
        for (int i = 0; i < count; ++i) {
            const float x = -l * 0.5f + (static_cast<float>(i) + rng.Range(0.2f, 0.8f)) * l / static_cast<float>(count);
            const float z = row == 0 ? rng.Range(-4.2f, -3.0f) : rng.Range(-1.8f, 0.2f);
            const float h = row == 0 ? rng.Range(4.5f, 6.5f) : rng.Range(5.5f, 8.0f);
            if (rng.Next() < 0.55f)
                PineTree(b, {x, 0.05f, z}, h);
            else
                RoundTree(b, {x, 0.05f, z}, h * 0.8f);
        }
    }
    // Boulders between them and on the beach.
    for (int i = 0; i < 6; ++i) {
        const float x = rng.Range(-l * 0.48f, l * 0.48f), z = rng.Range(-4.5f, 2.5f), s = rng.Range(0.5f, 1.3f);
        b.Ellipsoid({x, s * 0.3f, z}, {s, s * 0.7f, s * 0.9f}, i % 2 ? kStone : kStoneDark, 3, 5, {0, rng.Range(0, 90), 0});
    }
    return b.Finish();
}

MeshData EdgeModels::Sea() {
    MeshData m;
    // A square in the middle and rings of water round it out to the rim; the
    // far rings darker, as deep water looks.
    const int rings = 4, sides = 4;
    const float radii[rings] = {90.0f, 140.0f, 220.0f, 300.0f};
    const glm::vec4 shades[rings] = {kWater, Rgb(0x3596C4), Rgb(0x2C80B0), kSkyDark};
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const float a = glm::half_pi<float>() * static_cast<float>(s) + glm::quarter_pi<float>();
            const float rr = radii[r] * std::sqrt(2.0f);
            m.vertices.push_back({{rr * std::cos(a), 0.0f, rr * std::sin(a)}, {0, 1, 0}, shades[r]});
        }
    m.indices.insert(m.indices.end(), {0, 2, 1, 0, 3, 2});
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const auto a = static_cast<uint32_t>(r * sides + s), b = static_cast<uint32_t>(r * sides + (s + 1) % sides);
            const auto c = a + sides, e = b + sides;
            m.indices.insert(m.indices.end(), {a, e, c, a, b, e});
        }
    m.OrientToNormals();
    return m.Faceted();
}

}  // namespace app::meshes
