#pragma once
// A piece of a park level that keeps some content hidden until it is bought
// (a tile purchase spot). The level hides that content on its first frame.
namespace engine {
class GameObject;
}

namespace game {

class ILevelTile {
public:
    virtual ~ILevelTile() = default;
    virtual bool HidesContentUntilBought() const = 0;
    virtual engine::GameObject* ContentToReveal() const = 0;
};

}  // namespace game
