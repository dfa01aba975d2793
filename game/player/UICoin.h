#pragma once
// UICoin: a coin flying across the interface into the cash counter. It waits
// a moment, swings out to a random point near where it was created, then
// flies onto the counter and pays its reward there.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class UICoin : public engine::Component {
public:
    int reward = 0;                      // set by the spawner
    glm::vec3 firstWaveTarget{0.0f};     // the first point of the flight

    static constexpr float MaxStartDelay = 0.5f;
    static constexpr float WaveTime = 0.5f;
    static constexpr float ArriveTime = 0.5f;

    void InitEndLevel(engine::Transform& whereTo);

    // A reward split over `count` coins: each gets reward / count and the last
    // also the remainder, so the coins together pay the whole reward.
    static std::vector<int> SplitReward(int reward, int count);

    std::string TypeName() const override { return "UICoin"; }

private:
    bool paid_ = false;
};

}  // namespace game
