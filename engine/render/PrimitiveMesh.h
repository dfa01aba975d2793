#pragma once
// The built-in shapes, sized as the usual engine primitives: a 1 x 1 x 1 box,
// a sphere of radius 0.5, a capsule and a cylinder of radius 0.5 and height 2,
// a cone of radius 0.5 and height 1 (base below), a 10 x 10 plane facing up
// and a 1 x 1 quad in the x-y plane facing -z. All are centred on the origin.
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class PrimitiveMesh {
public:
    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    static const char* Name(PrimitiveType type);  // "Box", "Sphere", ...
    static constexpr PrimitiveType kAll[] = {PrimitiveType::Box,  PrimitiveType::Sphere, PrimitiveType::Capsule,
                                             PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Plane,
                                             PrimitiveType::Quad};
};

}  // namespace engine
