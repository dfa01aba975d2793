/*
 * Draws one authored template by index and returns null for an empty list.
 */
#include "game/core/Randomizer.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace game {

const engine::GameObject* Randomizer::GetRandomDino() const {
    if (dinos.empty()) {
        engine::Log::Error("Dino list is empty!", this);
        return nullptr;
    }
    // With three entries the bounds passed are 0 and 3, so the pick needs Range to leave out its
    // upper bound.
    return dinos[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(dinos.size())))].Get();
}

}  // namespace game
