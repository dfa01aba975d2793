#pragma once
// Respawner: when an ordinary wild dinosaur is tamed, a new one grows at its
// habitat: a copy of the tamed one, or a random pick of the Randomizer group
// it stands in. The newcomer starts hidden and inert (scale 0, layer 0,
// dead), waits until the opening tutorial's first visitor has left and then
// `respawnTime` seconds, grows to its size with a bounce, a puff and its
// species' sound, and only then is an ordinary wild dinosaur.
//
// The newcomer's own respawner runs its growth, so leading the tamed one
// away (or destroying it) does not cut the growth short.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/DinoSoundManager.h"
#include "game/core/DinosaurType.h"

namespace game {

class Dinosaur;

class Respawner : public engine::Component {
public:
    static constexpr float BouncePunch = 0.2f;
    static constexpr float BounceDuration = 0.5f;
    static constexpr int BounceVibrato = 10;
    static constexpr float BounceElasticity = 1.0f;

    // Authored.
    float respawnTime = 0.0f;
    float scaleGrowTime = 0.0f;
    float bounceStartTime = 0.0f;

    // Taken on the first frame (or when first needed).
    engine::Ref<Dinosaur> dinoBase;
    engine::Ref<DinoSoundManager> dinoSoundManager;
    bool randomizer = false;

    // Places a new wild dinosaur at diePosition (the tamed one's habitat).
    // Returns the newcomer, or null when there was nothing to copy.
    engine::GameObject* InstantiateOnDie(const glm::vec3& diePosition);
    // Brings this (newly made) dinosaur to life.
    engine::Routine Respawn();
    void PlayRespawnSound();
    // Stops the growth this respawner runs (the level is over).
    void Disactivate(bool won);

    // The spawn sound of a species.
    static std::string_view RespawnSound(DinosaurType type);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Respawner() override;
    std::string TypeName() const override { return "Respawner"; }

private:
    void TakeCompanions();
    void FinishGrowth(glm::vec3 scale, glm::vec3 home);
    bool subscribed_ = false;
    engine::Tween grow_;
};

}  // namespace game
