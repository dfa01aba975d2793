#include "app/meshes/ParkModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/meshes/ModelBuilder.h"

namespace app::meshes {
namespace {

using namespace palette;

// A shade of the material's own colour (alpha 0: the material tints it).
constexpr glm::vec4 Tint(float shade) { return {shade, shade, shade, 0.0f}; }

// A Z drawn with three bars, standing in the xy plane at centre, height h.
void LetterZ(ModelBuilder& b, glm::vec3 centre, float h, glm::vec4 color) {
    const float w = h * 0.8f, t = h * 0.2f, d = h * 0.15f;
    b.Box(centre + glm::vec3(0, h * 0.5f - t * 0.5f, 0), {w, t, d}, color);
    b.Box(centre + glm::vec3(0, -h * 0.5f + t * 0.5f, 0), {w, t, d}, color);
    const float diagonal = std::sqrt(w * w + h * h) * 0.85f;
    b.Box(centre, {diagonal, t, d}, color, {0, 0, glm::degrees(std::atan2(h - t, w - t))});
}

}  // namespace

MeshData ParkModels::Hedge() {
    ModelBuilder b;
    // Built 1 m across: the object's scale gives it its size.
    b.Ellipsoid({0, 0.42f, 0}, {0.5f, 0.42f, 0.5f}, Tint(1.0f), 5, 9);
    b.Ellipsoid({-0.22f, 0.62f, 0.12f}, {0.3f, 0.3f, 0.3f}, Tint(1.15f), 4, 7);
    b.Ellipsoid({0.2f, 0.68f, -0.1f}, {0.3f, 0.3f, 0.3f}, Tint(0.9f), 4, 7);
    b.Ellipsoid({0.05f, 0.82f, 0.18f}, {0.22f, 0.18f, 0.22f}, Tint(1.25f), 4, 7);
    b.Ellipsoid({0.3f, 0.35f, 0.28f}, {0.22f, 0.22f, 0.22f}, Tint(1.1f), 3, 6);
    b.Ellipsoid({-0.3f, 0.3f, -0.3f}, {0.22f, 0.22f, 0.22f}, Tint(0.85f), 3, 6);
    // A few flowers.
    b.Ellipsoid({0.18f, 0.9f, 0.2f}, glm::vec3(0.06f), kWhite, 2, 5);
    b.Ellipsoid({-0.35f, 0.6f, 0.4f}, glm::vec3(0.06f), Rgb(0xFF8FB1), 2, 5);
    return b.FinishInUnitBox({1, 1, 1});
}

MeshData ParkModels::Rock() {
    ModelBuilder b;
    b.Ellipsoid({0, 0.47f, 0}, {0.5f, 0.45f, 0.48f}, kStone, 3, 6, {8, 20, 0});
    b.Ellipsoid({0.22f, 0.32f, -0.15f}, {0.3f, 0.3f, 0.3f}, kStoneDark, 3, 5, {0, 35, 10});
    b.Ellipsoid({-0.2f, 0.72f, 0.05f}, {0.22f, 0.2f, 0.25f}, Rgb(0xBCC4CC), 2, 5, {0, 10, 0});
    b.Ellipsoid({-0.32f, 0.16f, 0.3f}, {0.18f, 0.16f, 0.18f}, kLeafDark, 2, 5);  // moss at its foot
    return b.FinishInUnitBox({1, 1, 1});
}

MeshData ParkModels::TreeTrunk() {
    ModelBuilder b;
    b.Cylinder({0, 0, 0}, {0, 1.0f, 0}, 0.5f, 0.32f, kBark, 7);
    for (int i = 0; i < 4; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) + 0.4f;
        const glm::vec3 d(std::cos(a), 0, std::sin(a));
        b.Cylinder(d * 0.25f + glm::vec3(0, 0.25f, 0), d * 0.6f + glm::vec3(0, 0.07f, 0), 0.16f, 0.06f, kBarkDark, 5);
    }
    return b.FinishInUnitBox({1, 1, 1});
}

MeshData ParkModels::TreeCrown() {
    ModelBuilder b;
    b.Ellipsoid({0, 0.42f, 0}, {0.5f, 0.42f, 0.5f}, kLeaf, 4, 8);
    b.Ellipsoid({-0.25f, 0.6f, 0.15f}, {0.3f, 0.3f, 0.3f}, Rgb(0x7FD35A), 4, 7);
    b.Ellipsoid({0.22f, 0.65f, -0.12f}, {0.3f, 0.32f, 0.3f}, kLeafDark, 4, 7);
    b.Ellipsoid({0.0f, 0.85f, 0.05f}, {0.28f, 0.15f, 0.28f}, Rgb(0x8FDD66), 3, 7);
    // Red fruit here and there.
    for (glm::vec3 p : {glm::vec3(0.35f, 0.45f, 0.3f), glm::vec3(-0.3f, 0.35f, -0.3f), glm::vec3(0.1f, 0.6f, 0.45f)})
        b.Ellipsoid(p, glm::vec3(0.05f), kCoral, 2, 5);
    return b.FinishInUnitBox({1, 1, 1});
}

MeshData ParkModels::Fence(float length, bool alongZ) {
    ModelBuilder b;
    // Built along x at its size, 1.2 m tall and 0.3 m deep, then turned if it runs along z.
    const float height = 1.2f;
    const int posts = std::max(2, static_cast<int>(std::round(length / 1.25f)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + 0.1f + (length - 0.2f) * static_cast<float>(i) / static_cast<float>(posts - 1);
        b.Box({x, height * 0.5f - 0.05f, 0}, {0.16f, height - 0.1f, 0.16f}, kBarkDark);
        b.Pyramid({x, height - 0.1f, 0}, {0.16f, 0.16f}, 0.1f, kBarkDark);
    }
    for (float y : {0.38f, 0.85f}) b.Box({0, y, 0}, {length, 0.14f, 0.08f}, kBark);
    // Pickets between the posts.
    const int pickets = static_cast<int>(length / 0.3f);
    for (int i = 0; i < pickets; ++i) {
        const float x = -length * 0.5f + 0.15f + 0.3f * static_cast<float>(i);
        b.Box({x, 0.55f, 0.06f}, {0.1f, 0.85f, 0.04f}, Rgb(0xC08A52));
    }
    MeshData built = b.FinishInUnitBox({length, height, 0.3f});
    if (!alongZ) return built;
    MeshData turned;
    turned.Append(built, glm::mat4(glm::vec4(0, 0, 1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(-1, 0, 0, 0), glm::vec4(0, 0, 0, 1)));
    return turned.Faceted();
}

MeshData ParkModels::GatePost() {
    ModelBuilder b;
    b.Box({0, 0.7f, 0}, {0.3f, 1.4f, 0.3f}, kBarkDark);
    b.Box({0, 1.45f, 0}, {0.4f, 0.1f, 0.4f}, kBark);
    b.Ellipsoid({0, 1.55f, 0}, glm::vec3(0.14f), kGold, 3, 6);
    return b.FinishInUnitBox({0.35f, 1.6f, 0.35f});
}

MeshData ParkModels::GateLeaf() {
    ModelBuilder b;
    const glm::vec3 s{2.2f, 0.9f, 0.12f};
    for (int i = 0; i < 7; ++i) {
        const float x = -s.x * 0.5f + 0.16f + 0.31f * static_cast<float>(i);
        b.Box({x, s.y * 0.5f, 0}, {0.26f, s.y, s.z}, i % 2 ? kBark : Rgb(0xC08A52));
    }
    for (float y : {0.15f, 0.75f}) b.Box({0, y, -0.07f}, {s.x, 0.12f, 0.04f}, kBarkDark);
    b.Box({0, 0.45f, -0.07f}, {s.x * 0.95f, 0.1f, 0.04f}, kBarkDark, {0, 0, 14});
    return b.FinishInUnitBox(s);
}

MeshData ParkModels::SpotFrame() {
    ModelBuilder b;
    // A white border round the 3 m square with gold studs at the corners.
    b.SquareFrame(0.0f, 1.42f, 1.6f, 0.08f, kWhite);
    b.SquareFrame(0.0f, 1.6f, 1.66f, 0.06f, kInk);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) b.Cylinder({sx * 1.51f, 0, sz * 1.51f}, {sx * 1.51f, 0.14f, sz * 1.51f}, 0.14f, 0.12f, kGold, 8);
    return b.Finish();
}

MeshData ParkModels::CoinIcon() {
    ModelBuilder b;
    b.Cylinder({0, 0, 0.06f}, {0, 0, -0.06f}, 0.5f, 0.5f, kGoldDark, 14);
    b.Cylinder({0, 0, -0.05f}, {0, 0, -0.08f}, 0.4f, 0.4f, kGold, 14);
    // The stamped bar in the middle.
    b.Box({0, 0, -0.09f}, {0.12f, 0.46f, 0.03f}, kGoldDark);
    return b.Finish();
}

MeshData ParkModels::Trough() {
    ModelBuilder b;
    const float l = 1.6f;
    b.Box({0, 0.05f, 0}, {l, 0.1f, 0.7f}, kBarkDark);
    for (float sz : {-1.0f, 1.0f}) b.Box({0, 0.275f, sz * 0.32f}, {l, 0.45f, 0.08f}, kBark, {sz * 12.0f, 0, 0});
    for (float sx : {-1.0f, 1.0f}) b.Box({sx * (l * 0.5f - 0.04f), 0.275f, 0}, {0.08f, 0.45f, 0.7f}, kBark);
    b.Box({0, 0.11f, 0}, {l - 0.16f, 0.02f, 0.5f}, Rgb(0x5A3A22));  // the empty bottom
    return b.Finish();
}

MeshData ParkModels::Snore() {
    ModelBuilder letters;
    LetterZ(letters, {0, 0.2f, 0}, 0.4f, kWhite);
    LetterZ(letters, {0.3f, 0.55f, 0}, 0.3f, kSkyLight);
    LetterZ(letters, {0.52f, 0.85f, 0}, 0.22f, kWhite);
    // The same letters crossed at a right angle, so they read whichever way
    // the sleeper lies.
    const MeshData once = letters.Finish();
    ModelBuilder b;
    b.Add(once, glm::mat4(1.0f));
    b.Add(once, glm::mat4(glm::vec4(0, 0, 1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(-1, 0, 0, 0), glm::vec4(0, 0, 0, 1)));
    return b.Finish();
}

}  // namespace app::meshes
