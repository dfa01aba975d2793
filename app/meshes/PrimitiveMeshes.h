#pragma once
// The building blocks of the dinosaur meshes, coarse on purpose for the
// low-poly look: a unit cube, a sphere of diameter 1, tapered frustums and
// thin triangular plates. All with outward normals and matching windings.

#include "app/meshes/MeshData.h"

namespace app::meshes {

class PrimitiveMeshes {
public:
    static MeshData Cube();
    static MeshData Sphere(int rings = 8, int segments = 12);
    // Open-ended pieces: a frustum along +y from radius r0 at y = 0 to r1 at
    // y = 1, capped at both ends (a cap of radius 0 is left out).
    static MeshData Frustum(float r0, float r1, int segments);
    // A flat triangular plate in the yz plane: base from z = -0.5 to 0.5 at
    // y = 0, tip at (0, 1, tipZ), thickness along x.
    static MeshData Plate(float tipZ, float thickness);
};

}  // namespace app::meshes
