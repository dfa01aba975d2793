#pragma once
// KeeperModel: the keeper as a toy-like person in five parts, so that the walk
// and idle poses can swing the limbs: a torso (shirt, belt, shorts, the
// backpack the carried stack rides on), a head, a safari hat, an arm and a
// leg (used for both sides). Each part is built about its pivot, in the
// keeper's body space where the feet stand at y = -1: the arm hangs down from
// its shoulder, the leg from its hip, the head and hat sit on the neck.
#include "app/meshes/MeshData.h"

namespace app::meshes {

class KeeperModel {
public:
    static constexpr float kHalfWidth = 0.4f;  // the torso's half width and depth: the body's collision radius
    static MeshData Torso();
    static MeshData Head();
    static MeshData Hat();
    static MeshData Arm();
    static MeshData Leg();
};

}  // namespace app::meshes
