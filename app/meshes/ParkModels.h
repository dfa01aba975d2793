#pragma once
// ParkModels: the small things of the park. Those drawn on an object that
// also holds a collision box (hedges, rocks, fences, tree trunks) are built in
// the unit cube that the object's scale stretches, as the "Box" they replace;
// the rest at their size in metres.
#include <glm/glm.hpp>

#include "app/meshes/MeshData.h"

namespace app::meshes {

class ParkModels {
public:
    // A round hedge of leafy lumps, tinted by its material (each lump a shade).
    static MeshData Hedge();
    // A faceted boulder in grey stone.
    static MeshData Rock();
    // A tree's trunk with its root flare, and its crown of leafy lumps.
    static MeshData TreeTrunk();
    static MeshData TreeCrown();
    // A fence of posts and two rails running along x (or z) through its box,
    // with posts about every postSpacing metres of its length.
    static MeshData Fence(float length, bool alongZ);
    static MeshData GatePost();
    // A gate leaf of planks with a cross brace, along x.
    static MeshData GateLeaf();
    // The frame round a purchase spot's square, 3 m across, lying on the ground.
    static MeshData SpotFrame();
    // A coin standing up, facing -z, 1 m across.
    static MeshData CoinIcon();
    // A feeding trough, 1.6 m long along x and 0.5 m tall, empty: the meat
    // a pen is fed lies on its rim.
    static MeshData Trough();
    // Three letters Z rising to the right, for a sleeping dinosaur, 1 m tall,
    // drawn twice at a right angle so they read from every side.
    static MeshData Snore();
};

}  // namespace app::meshes
