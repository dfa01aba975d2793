#include "app/meshes/BuildingModels.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/meshes/ModelBuilder.h"

namespace app::meshes {
namespace {

using namespace palette;

// Walls with a stone footing, corner posts and a window on each side wall.
// The front faces -z, towards the paths and the camera.
void Walls(ModelBuilder& b, glm::vec3 size, float height, glm::vec4 wall, glm::vec4 trim) {
    b.Box({0, 0.1f, 0}, {size.x + 0.1f, 0.2f, size.z + 0.1f}, kStoneDark);
    b.Box({0, 0.2f + (height - 0.2f) * 0.5f, 0}, {size.x, height - 0.2f, size.z}, wall);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box({sx * size.x * 0.5f, height * 0.5f + 0.1f, sz * size.z * 0.5f}, {0.16f, height - 0.2f, 0.16f}, trim);
    // A trim board under the eaves.
    b.Box({0, height - 0.06f, 0}, {size.x + 0.06f, 0.12f, size.z + 0.06f}, trim);
}

void Window(ModelBuilder& b, glm::vec3 centre, glm::vec2 size, bool onSide) {
    const glm::vec3 frame = onSide ? glm::vec3(0.06f, size.y + 0.12f, size.x + 0.12f) : glm::vec3(size.x + 0.12f, size.y + 0.12f, 0.06f);
    const glm::vec3 pane = onSide ? glm::vec3(0.08f, size.y, size.x) : glm::vec3(size.x, size.y, 0.08f);
    b.Box(centre, frame, kWhite);
    b.Box(centre, pane, kSkyLight);
    b.Box(centre, onSide ? glm::vec3(0.1f, size.y, 0.05f) : glm::vec3(0.05f, size.y, 0.1f), kWhite);
}

// A door on the front wall (at z = -depth / 2), its bottom on the footing.
void Door(ModelBuilder& b, float depth, float width, float height, glm::vec4 color) {
    const float z = -depth * 0.5f - 0.03f;
    b.Box({0, 0.2f + height * 0.5f, z}, {width + 0.16f, height + 0.08f, 0.06f}, kWhite);
    b.Box({0, 0.2f + height * 0.5f, z - 0.02f}, {width, height, 0.06f}, color);
    b.Box({width * 0.3f, 0.2f + height * 0.45f, z - 0.06f}, {0.08f, 0.08f, 0.05f}, kGold);
}

// A round plaque standing out from the front wall, for an emblem.
void Plaque(ModelBuilder& b, glm::vec3 centre, float radius, glm::vec4 face) {
    b.Cylinder(centre + glm::vec3(0, 0, 0.05f), centre + glm::vec3(0, 0, -0.03f), radius + 0.05f, radius + 0.05f, kInk, 12);
    b.Cylinder(centre + glm::vec3(0, 0, -0.02f), centre + glm::vec3(0, 0, -0.07f), radius, radius, face, 12);
}

}  // namespace

MeshData BuildingModels::FeederHouse() {
    ModelBuilder b;
    const glm::vec3 s = kFeederHouseSize;
    const float wallHeight = 1.55f;
    Walls(b, {s.x - 0.3f, 0, s.z - 0.2f}, wallHeight, kCream, kBark);
    // Barn planks: darker boards across the front.
    for (int i = 0; i < 3; ++i)
        b.Box({0, 0.45f + 0.4f * static_cast<float>(i), -(s.z - 0.2f) * 0.5f - 0.015f}, {s.x - 0.5f, 0.05f, 0.03f}, kSandDark);
    Door(b, s.z - 0.2f, 1.1f, 1.05f, kCoralDark);
    // The door's white cross braces.
    for (float d : {-1.0f, 1.0f})
        b.Box({0, 0.72f, -(s.z - 0.2f) * 0.5f - 0.085f}, {1.25f, 0.07f, 0.03f}, kWhite, {0, 0, d * 40.0f});
    for (float sx : {-1.0f, 1.0f}) Window(b, {sx * 1.3f, 0.95f, -(s.z - 0.2f) * 0.5f - 0.03f}, {0.5f, 0.45f}, false);
    b.GableRoof({0, wallHeight, 0}, s.x - 0.3f, s.z - 0.2f, s.y - wallHeight - 0.05f, 0.22f, kCoral);
    b.Box({0, s.y - 0.02f, 0}, {s.x + 0.1f, 0.1f, 0.14f}, kCoralDark);  // ridge cap
    // The drumstick over the door: a bone with a round piece of meat.
    const glm::vec3 m{0, wallHeight + 0.35f, -(s.z - 0.2f) * 0.5f - 0.05f};
    Plaque(b, m, 0.36f, kCream);
    b.Cylinder(m + glm::vec3(-0.05f, -0.05f, -0.1f), m + glm::vec3(0.22f, -0.22f, -0.1f), 0.04f, 0.04f, kWhite, 6);
    b.Ellipsoid(m + glm::vec3(0.24f, -0.24f, -0.1f), glm::vec3(0.06f), kWhite, 3, 6);
    b.Ellipsoid(m + glm::vec3(-0.08f, 0.07f, -0.12f), {0.2f, 0.15f, 0.06f}, kCoral, 4, 8, {0, 0, -40});
    // A feed sack and a crate at the side.
    b.Ellipsoid({s.x * 0.5f - 0.05f, 0.3f, -0.5f}, {0.22f, 0.3f, 0.2f}, kSand, 4, 7);
    b.Box({-s.x * 0.5f + 0.05f, 0.25f, -0.6f}, {0.45f, 0.45f, 0.45f}, kBark, {0, 15, 0});
    return b.FinishInUnitBox(s);
}

MeshData BuildingModels::UpgradeHouse() {
    ModelBuilder b;
    const glm::vec3 s = kUpgradeHouseSize;
    const float wallHeight = 1.6f;
    Walls(b, {s.x - 0.3f, 0, s.z - 0.2f}, wallHeight, kSkyLight, kSkyDark);
    Door(b, s.z - 0.2f, 0.9f, 1.05f, kSkyDark);
    for (float sx : {-1.0f, 1.0f}) Window(b, {sx * 1.05f, 0.95f, -(s.z - 0.2f) * 0.5f - 0.03f}, {0.5f, 0.45f}, false);
    for (float sx : {-1.0f, 1.0f}) Window(b, {sx * (s.x - 0.3f) * 0.5f + sx * 0.03f, 0.95f, 0.0f}, {0.6f, 0.45f}, true);
    b.GableRoof({0, wallHeight, 0}, s.x - 0.3f, s.z - 0.2f, s.y - wallHeight - 0.05f, 0.22f, kSkyDark);
    b.Box({0, s.y - 0.02f, 0}, {s.x + 0.1f, 0.1f, 0.14f}, kInk);
    // A chimney with a gold cap: it is a workshop.
    b.Box({1.0f, s.y - 0.1f, 0.45f}, {0.3f, 0.8f, 0.3f}, kStone);
    b.Box({1.0f, s.y + 0.32f, 0.45f}, {0.38f, 0.08f, 0.38f}, kGoldDark);
    // The emblem: a gold star with an upward arrow.
    const glm::vec3 e{0, wallHeight + 0.36f, -(s.z - 0.2f) * 0.5f - 0.05f};
    Plaque(b, e, 0.38f, kWhite);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(90.0f + 72.0f * static_cast<float>(i));
        const glm::vec3 tip = e + glm::vec3(0.3f * std::cos(a), 0.3f * std::sin(a), -0.12f);
        b.Cylinder(e + glm::vec3(0, 0, -0.12f), tip, 0.12f, 0.02f, kGold, 4);
    }
    b.Box(e + glm::vec3(0, -0.03f, -0.2f), {0.07f, 0.22f, 0.04f}, kLeafDark);
    b.Pyramid(e + glm::vec3(0, 0.07f, -0.2f), {0.2f, 0.04f}, 0.14f, kLeafDark);
    // A toolbox by the door.
    b.Box({-s.x * 0.5f + 0.1f, 0.2f, -(s.z) * 0.5f - 0.1f}, {0.5f, 0.3f, 0.3f}, kCoral);
    b.Box({-s.x * 0.5f + 0.1f, 0.38f, -(s.z) * 0.5f - 0.1f}, {0.3f, 0.06f, 0.06f}, kInk);
    return b.FinishInUnitBox(s);
}

MeshData BuildingModels::Kiosk() {
    ModelBuilder b;
    const glm::vec3 s = kKioskSize;
    const float wallHeight = 1.45f;
    Walls(b, {s.x - 0.2f, 0, s.z - 0.2f}, wallHeight, kCream, kCoral);
    // The serving hatch on the front with a counter board.
    const float front = -(s.z - 0.2f) * 0.5f;
    b.Box({0, 0.95f, front - 0.02f}, {1.5f, 0.55f, 0.06f}, kInk);
    b.Box({0, 0.66f, front - 0.15f}, {1.7f, 0.08f, 0.32f}, kBark);
    // The striped awning over the hatch.
    for (int i = 0; i < 6; ++i) {
        const float x = -1.05f + 0.42f * static_cast<float>(i);
        b.Box({x + 0.21f, 1.38f, front - 0.32f}, {0.42f, 0.06f, 0.7f}, i % 2 ? kWhite : kCoral, {-18, 0, 0});
    }
    b.Box({0, wallHeight + 0.08f, 0}, {s.x + 0.1f, 0.16f, s.z + 0.1f}, kCoralDark);  // the flat roof's rim
    // An ice cream on the roof: a cone, two scoops and a cherry.
    b.Cylinder({0, wallHeight + 0.15f, 0}, {0, wallHeight + 0.25f, 0}, 0.3f, 0.3f, kInk, 8);
    b.Cylinder({0, wallHeight + 0.2f, 0}, {0, wallHeight + 0.8f, 0}, 0.04f, 0.22f, kSandDark, 8);
    b.Ellipsoid({0, wallHeight + 0.88f, 0}, glm::vec3(0.24f), Rgb(0xFF8FB1), 4, 8);
    b.Ellipsoid({0, wallHeight + 1.08f, 0}, glm::vec3(0.2f), kCream, 4, 8);
    b.Ellipsoid({0, wallHeight + 1.3f, 0}, glm::vec3(0.07f), kCoral, 3, 6);
    return b.FinishInUnitBox(s);
}

MeshData BuildingModels::Fountain() {
    ModelBuilder b;
    const glm::vec3 s = kFountainSize;
    const float r = s.x * 0.5f;
    // The basin's wall and rim, the water inside, a column with a bowl and its spout.
    b.Cylinder({0, 0, 0}, {0, s.y - 0.08f, 0}, r, r - 0.02f, kStone, 12);
    b.Cylinder({0, s.y - 0.1f, 0}, {0, s.y, 0}, r + 0.06f, r + 0.06f, kCream, 12);
    b.Cylinder({0, s.y - 0.04f, 0}, {0, s.y + 0.005f, 0}, r - 0.16f, r - 0.16f, kWater, 12);
    b.Cylinder({0, s.y, 0}, {0, s.y + 0.7f, 0}, 0.16f, 0.12f, kCream, 8);
    b.Cylinder({0, s.y + 0.6f, 0}, {0, s.y + 0.75f, 0}, 0.2f, 0.5f, kStone, 10);
    b.Cylinder({0, s.y + 0.72f, 0}, {0, s.y + 0.76f, 0}, 0.44f, 0.44f, kWater, 10);
    b.Ellipsoid({0, s.y + 0.95f, 0}, {0.1f, 0.22f, 0.1f}, kSkyLight, 4, 8);
    // Splashes falling from the bowl into the basin.
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        const glm::vec3 d(std::cos(a), 0, std::sin(a));
        b.Cylinder(d * 0.5f + glm::vec3(0, s.y + 0.72f, 0), d * 0.62f + glm::vec3(0, s.y, 0), 0.035f, 0.05f, kSkyLight, 5);
    }
    return b.FinishInUnitBox(s);
}

MeshData BuildingModels::Deck() {
    ModelBuilder b;
    const glm::vec3 s = kDeckSize;
    // Planks across, on dark beams, with a railing on three sides (open at the front).
    b.Box({0, 0.2f, 0}, {s.x - 0.1f, 0.4f, s.z - 0.1f}, kBarkDark);
    for (int i = 0; i < 10; ++i) {
        const float z = -s.z * 0.5f + 0.2f + 0.4f * static_cast<float>(i);
        b.Box({0, s.y - 0.06f, z}, {s.x, 0.1f, 0.36f}, i % 2 ? kBark : Rgb(0xC08A52));
    }
    const float h = 0.7f;
    for (float sx : {-1.0f, 1.0f})
        for (float z : {-1.9f, -0.6f, 0.6f, 1.9f}) b.Box({sx * 1.9f, s.y + h * 0.5f, z}, {0.14f, h, 0.14f}, kBarkDark);
    for (float x : {-0.6f, 0.6f}) b.Box({x, s.y + h * 0.5f, 1.9f}, {0.14f, h, 0.14f}, kBarkDark);
    for (float sx : {-1.0f, 1.0f}) b.Box({sx * 1.9f, s.y + h, 0}, {0.12f, 0.1f, s.z - 0.1f}, kBark);
    b.Box({0, s.y + h, 1.9f}, {s.x - 0.1f, 0.1f, 0.12f}, kBark);
    return b.FinishInUnitBox(s);
}

MeshData BuildingModels::LookoutPost() {
    ModelBuilder b;
    const glm::vec3 s = kLookoutPostSize;
    b.Cylinder({0, 0, 0}, {0, s.y, 0}, 0.2f, 0.14f, kBark, 8);
    for (float y : {0.6f, 1.4f}) b.Cylinder({0, y, 0}, {0, y + 0.08f, 0}, 0.21f, 0.2f, kBarkDark, 8);
    // A brass telescope on top, looking out, and a pennant.
    b.Cylinder({0, s.y - 0.3f, -0.3f}, {0, s.y - 0.1f, 0.45f}, 0.08f, 0.12f, kGoldDark, 8);
    b.Cylinder({0, s.y, 0}, {0, s.y + 0.9f, 0}, 0.03f, 0.03f, kInk, 5);
    b.Box({0.3f, s.y + 0.72f, 0}, {0.55f, 0.3f, 0.03f}, kCoral);
    return b.FinishInUnitBox(s);
}

}  // namespace app::meshes
