#pragma once
// A coin that remembers being picked up (the tutorial's starting coins): the
// coin tells it when its cash has arrived, and such a coin is then hidden
// rather than destroyed, so every later full save still finds its record.
namespace game {

class ISavedCoin {
public:
    virtual ~ISavedCoin() = default;
    virtual void Save() = 0;
};

}  // namespace game
