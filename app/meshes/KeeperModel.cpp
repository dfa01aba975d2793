#include "app/meshes/KeeperModel.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/meshes/ModelBuilder.h"

namespace app::meshes {
namespace {

using namespace palette;
constexpr glm::vec4 kShirt = kOrange;
constexpr glm::vec4 kShirtDark = kOrangeDark;
constexpr glm::vec4 kShorts = Rgb(0x6E5A3C);
constexpr glm::vec4 kBoot = Rgb(0x4A3222);
constexpr glm::vec4 kHair = Rgb(0x5A3A22);

// Stretches a part across x and z so that it spans exactly +-halfWidth: the
// drawn body and the collision capsule stay the same width.
MeshData FitAcross(MeshData m, float halfWidth) {
    const glm::vec3 lo = m.BoundsMin(), hi = m.BoundsMax();
    const float sx = halfWidth * 2.0f / std::max(hi.x - lo.x, 1e-4f), sz = halfWidth * 2.0f / std::max(hi.z - lo.z, 1e-4f);
    const glm::vec3 mid((lo.x + hi.x) * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f);
    MeshData out;
    out.Append(m, glm::scale(glm::mat4(1.0f), {sx, 1.0f, sz}) * glm::translate(glm::mat4(1.0f), -mid));
    return out.Faceted();
}

}  // namespace

MeshData KeeperModel::Torso() {
    ModelBuilder b;
    // Shorts round the hips, the shirt's body, a belt with a gold buckle.
    b.Ellipsoid({0, -0.36f, 0}, {0.27f, 0.16f, 0.2f}, kShorts, 4, 8);
    b.Ellipsoid({0, -0.05f, 0}, {0.3f, 0.3f, 0.22f}, kShirt, 5, 8);
    b.Cylinder({0, -0.3f, 0}, {0, -0.22f, 0}, 0.255f, 0.265f, kBarkDark, 10);
    b.Box({0, -0.26f, 0.25f}, {0.1f, 0.08f, 0.04f}, kGold);
    // Shoulders, collar and a pocket.
    b.Ellipsoid({0, 0.14f, 0}, {0.32f, 0.1f, 0.2f}, kShirtDark, 3, 8);
    b.Box({0, 0.22f, 0.12f}, {0.16f, 0.06f, 0.06f}, kCream, {20, 0, 0});
    b.Box({0.13f, 0.04f, 0.21f}, {0.1f, 0.1f, 0.03f}, kShirtDark);
    // The backpack the carried stack sits on, with its straps.
    b.Box({0, -0.02f, -0.28f}, {0.36f, 0.4f, 0.16f}, kLeafDark);
    b.Box({0, 0.06f, -0.37f}, {0.26f, 0.14f, 0.05f}, kLeaf);
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.12f, 0.05f, 0.2f}, {0.05f, 0.32f, 0.03f}, kLeafDark, {8, 0, 0});
    return FitAcross(b.Finish(), kHalfWidth);
}

MeshData KeeperModel::Head() {
    ModelBuilder b;
    // The neck's pivot is at y = 0.22 of the body; the head sits on it.
    b.Cylinder({0, 0.2f, 0}, {0, 0.3f, 0}, 0.09f, 0.09f, kSkin, 6);
    b.Ellipsoid({0, 0.49f, 0.01f}, {0.25f, 0.25f, 0.24f}, kSkin, 6, 10);
    b.Ellipsoid({0, 0.55f, -0.05f}, {0.255f, 0.2f, 0.24f}, kHair, 4, 10);
    for (float s : {-1.0f, 1.0f}) {
        b.Ellipsoid({s * 0.09f, 0.5f, 0.22f}, {0.035f, 0.05f, 0.02f}, kInk, 3, 6);   // eyes
        b.Ellipsoid({s * 0.25f, 0.47f, 0.0f}, {0.04f, 0.06f, 0.04f}, kSkin, 3, 6);   // ears
        b.Ellipsoid({s * 0.15f, 0.42f, 0.19f}, {0.04f, 0.025f, 0.02f}, Rgb(0xFF8FB1), 2, 6);  // cheeks
    }
    b.Ellipsoid({0, 0.44f, 0.25f}, {0.04f, 0.04f, 0.04f}, Rgb(0xE8A882), 3, 6);  // nose
    b.Box({0, 0.37f, 0.225f}, {0.09f, 0.02f, 0.02f}, kInk);                     // smile
    return b.Finish();
}

MeshData KeeperModel::Hat() {
    ModelBuilder b;
    // A safari hat: a wide brim, a round crown and a dark band.
    b.Cylinder({0, 0.66f, 0}, {0, 0.69f, 0}, 0.42f, 0.4f, kSandDark, 12);
    b.Cylinder({0, 0.68f, 0}, {0, 0.84f, 0}, 0.26f, 0.22f, kSand, 12);
    b.Ellipsoid({0, 0.84f, 0}, {0.22f, 0.06f, 0.22f}, kSand, 3, 12);
    b.Cylinder({0, 0.69f, 0}, {0, 0.74f, 0}, 0.262f, 0.255f, kBarkDark, 12);
    return b.Finish();
}

MeshData KeeperModel::Arm() {
    ModelBuilder b;
    // Hangs from the shoulder at the origin: a short sleeve, the bare arm, a hand.
    b.Cylinder({0, 0.02f, 0}, {0, -0.2f, 0}, 0.1f, 0.09f, kShirt, 7);
    b.Cylinder({0, -0.18f, 0}, {0, -0.44f, 0}, 0.065f, 0.055f, kSkin, 6);
    b.Ellipsoid({0, -0.5f, 0.01f}, {0.075f, 0.085f, 0.075f}, kSkin, 4, 7);
    return b.Finish();
}

MeshData KeeperModel::Leg() {
    ModelBuilder b;
    // Hangs from the hip at the origin down to the sole at y = -0.6.
    b.Cylinder({0, 0.0f, 0}, {0, -0.2f, 0}, 0.12f, 0.11f, kShorts, 7);
    b.Cylinder({0, -0.18f, 0}, {0, -0.44f, 0}, 0.075f, 0.07f, kSkin, 6);
    b.Cylinder({0, -0.44f, 0}, {0, -0.5f, 0}, 0.085f, 0.085f, kCream, 6);  // socks
    b.Box({0, -0.55f, 0.05f}, {0.17f, 0.1f, 0.3f}, kBoot);
    return b.Finish();
}

}  // namespace app::meshes
