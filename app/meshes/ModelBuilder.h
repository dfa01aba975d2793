#pragma once
// ModelBuilder: puts simple coloured parts together into one low-poly model
// (the keeper, buildings, fences, hedges, the world's edge). Sizes are in
// metres; y is up and the model faces +z. Colours keep their own shade (alpha
// 1) unless given alpha 0, which lets the material tint them.
#include <glm/glm.hpp>

#include "app/meshes/MeshData.h"

namespace app::meshes {

// The palette the models share with the interface's sprites.
namespace palette {
constexpr glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}
constexpr glm::vec4 kInk = Rgb(0x2D2A32);
constexpr glm::vec4 kWhite = Rgb(0xFFFFFF);
constexpr glm::vec4 kCream = Rgb(0xFFF6E0);
constexpr glm::vec4 kSand = Rgb(0xF4D9A0);
constexpr glm::vec4 kSandDark = Rgb(0xD9B26E);
constexpr glm::vec4 kSky = Rgb(0x4DA6E8);
constexpr glm::vec4 kSkyDark = Rgb(0x2C6FB0);
constexpr glm::vec4 kSkyLight = Rgb(0xCDEBFA);
constexpr glm::vec4 kLeaf = Rgb(0x6CC24A);
constexpr glm::vec4 kLeafDark = Rgb(0x3E8E3A);
constexpr glm::vec4 kGold = Rgb(0xFFC93C);
constexpr glm::vec4 kGoldDark = Rgb(0xE09A1A);
constexpr glm::vec4 kCoral = Rgb(0xF25C45);
constexpr glm::vec4 kCoralDark = Rgb(0xB83A2C);
constexpr glm::vec4 kBerry = Rgb(0x9B6BD3);
constexpr glm::vec4 kOrange = Rgb(0xFF9A3C);
constexpr glm::vec4 kOrangeDark = Rgb(0xD4701E);
constexpr glm::vec4 kStone = Rgb(0xA7B0BA);
constexpr glm::vec4 kStoneDark = Rgb(0x6B7683);
constexpr glm::vec4 kBark = Rgb(0xB07A45);
constexpr glm::vec4 kBarkDark = Rgb(0x7E5230);
constexpr glm::vec4 kSkin = Rgb(0xF2C29B);
constexpr glm::vec4 kWater = Rgb(0x3FA9D6);
}  // namespace palette

class ModelBuilder {
public:
    // An axis-aligned box (turned by eulerDeg about its centre).
    void Box(glm::vec3 centre, glm::vec3 size, glm::vec4 color, glm::vec3 eulerDeg = {});
    void Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, int rings = 5, int segments = 8,
                   glm::vec3 eulerDeg = {});
    // A tapered round piece from a (radius r0) to b (radius r1), capped.
    void Cylinder(glm::vec3 a, glm::vec3 b, float r0, float r1, glm::vec4 color, int segments = 8);
    // A gable roof over a footprint of width (x) by depth (z) whose eaves
    // stand at height y, ridge along x, rising by rise; overhang on every side.
    void GableRoof(glm::vec3 eaveCentre, float width, float depth, float rise, float overhang, glm::vec4 color);
    // A four-sided pyramid: base centre, base size, height.
    void Pyramid(glm::vec3 baseCentre, glm::vec2 size, float height, glm::vec4 color);
    // A flat ring lying on y: the frame of a square from inner to outer half-width.
    void SquareFrame(float y, float inner, float outer, float thickness, glm::vec4 color);
    // Another model's parts, moved.
    void Add(const MeshData& part, const glm::mat4& transform);

    // Every part in one faceted mesh.
    MeshData Finish() const;
    // The same, squeezed into the unit cube that an object's scale stretches
    // to designSize: built at that size, centred on x and z with its base at
    // y = 0, it ends up with its base at -0.5, as the unit "Box" has.
    MeshData FinishInUnitBox(glm::vec3 designSize) const;

private:
    void AddPart(MeshData part, const glm::mat4& transform, const glm::vec4& color);
    MeshData mesh_;
};

}  // namespace app::meshes
