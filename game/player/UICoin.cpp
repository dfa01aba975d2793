/*
 * Splits a reward over coins and flies one coin to its target in a single tween sequence, whose
 * closing callback pays and then destroys the coin's object. The reward field is read in that
 * callback, not when the flight starts. Without a bus nothing is paid, yet the coin still goes.
 */
#include "game/player/UICoin.h"

#include "engine/base/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"

namespace game {

std::vector<int> UICoin::SplitReward(int reward, int count) {
    if (count <= 0) return {};
    // Integer division drops the remainder: 100 over 3 starts as 33, 33, 33 and the last coin
    // becomes 34.
    std::vector<int> parts(static_cast<size_t>(count), reward / count);
    parts.back() += reward % count;
    return parts;
}

void UICoin::InitEndLevel(engine::Transform& whereTo) {
    const glm::vec3 p = transform().position();
    firstWaveTarget = {p.x + static_cast<float>(engine::Random::Range(-200, 200)),
                       p.y + static_cast<float>(engine::Random::Range(-200, 200)), 0.0f};
    // Read once, so the coin does not follow a target that moves during the flight.
    const glm::vec3 fallback = whereTo.position();
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(&transform());
    s.AppendInterval(engine::Random::Range(0.0f, MaxStartDelay));
    s.Append(engine::Tweens::Move(transform(), firstWaveTarget, WaveTime).SetEase(engine::Ease::OutSine));
    s.Append(engine::Tweens::Move(transform(), fallback, ArriveTime).SetEase(engine::Ease::InCubic));
    s.AppendCallback([this] {
        if (paid_) return;
        paid_ = true;
        if (auto* bus = BusSystem::Bus()) {
            bus->CallAddCash(reward);
            bus->CallUpdateCashText(PlayerData::Cash());
        }
        world().Destroy(&gameObject());
    });
}

}  // namespace game
