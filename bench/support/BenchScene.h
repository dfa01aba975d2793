#pragma once
// The engine's global state for a benchmark scene, set when the scene is made
// and put back when it ends, and the park-sized ground the scenes walk on.
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/content/Layers.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace benchsupport {

// Preferences in memory, the keeper's "Player" layer and a fixed seed.
// Physics sees moved transforms at its next step, as in the game (syncing
// every collider before each query would make a crowd's queries cost the
// square of its size). Make it the scene's last member:
// set before the scene's constructor builds anything, put back before any
// of the scene (its World above all) is taken down.
struct BenchGlobals {
    static constexpr int PlayerLayer = 7;

    explicit BenchGlobals(uint64_t seed) {
        engine::Preferences::UseMemory();
        engine::Layers::Reset();
        engine::Layers::Set(PlayerLayer, "Player");
        engine::Random::InitState(seed);
    }
    ~BenchGlobals() { engine::Layers::Reset(); }
    BenchGlobals(const BenchGlobals&) = delete;
    BenchGlobals& operator=(const BenchGlobals&) = delete;
};

// A navigation surface of 140 x 140 around the origin, its top at y = 0
// (built by the caller once the rest of the level stands).
inline engine::GameObject* ParkGround() {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::NavMeshSurface>()->size = {140, 1, 140};
    return ground;
}

}  // namespace benchsupport
