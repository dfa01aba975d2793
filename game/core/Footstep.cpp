/*
 * Routes two animation event names to one shared step, which plays a randomly numbered sound and
 * then the given foot's effects. Other event names are ignored, and unset effects are skipped.
 */
#include "game/core/Footstep.h"

#include <fmt/format.h>

#include "engine/base/Random.h"
#include "game/core/SoundManager.h"

namespace game {

void Footstep::PlayLeft() { Step(left); }
void Footstep::PlayRight() { Step(right); }

void Footstep::OnAnimationEvent(std::string_view name) {
    if (name == "PlayLeft") PlayLeft();
    else if (name == "PlayRight") PlayRight();
}

void Footstep::Step(const std::vector<engine::Ref<engine::ParticleSystem>>& effects) {
    SoundManager::PlaySound(fmt::format("player_step_{0}", engine::Random::Range(1, 4)));
    for (const auto& effect : effects)
        if (effect) effect->Play();
}

}  // namespace game
