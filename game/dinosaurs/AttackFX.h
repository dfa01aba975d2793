#pragma once
// AttackFX: the charm beam from the keeper to the dinosaur being charmed,
// stretched to its distance (0.06 per unit) and turned towards it in the
// ground plane. Its material shows the tier of the keeper's taming damage:
// the first up to 4 damage levels, the second from 5 to 9, the third from 10.
//
// The level counts the damage levels bought on the current park level: the
// level load starts it from 0 and the level's upgrade house replays what was
// bought there, so leaving and entering a level does not raise the tier.
// Stored under "attackFxLevel". The beam is drawn only while the charm effect
// (a particle system on the same object, when there is one) plays.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/InterfaceRef.h"
#include "game/player/IAttackEffect.h"
#include "game/player/ICharmTarget.h"

namespace game {

class AttackFX : public engine::Component, public IAttackEffect {
public:
    // Authored.
    engine::Ref<engine::Renderer> fxParticle;
    std::vector<engine::Ref<engine::Material>> upgradeMats;  // one per tier

    // Set by the keeper.
    InterfaceRef<ICharmTarget> target;
    engine::Ref<engine::Transform> player;

    int level = 0;

    void SetPlayer(engine::Transform& keeper) override { player = &keeper; }
    void SetTarget(ICharmTarget& dino) override { target.Reset(&dino); }
    // The tier's material index for a damage level.
    static int Tier(int level) { return level <= 4 ? 0 : level <= 9 ? 1 : 2; }
    void OnDamageUpgrade(float amount);

    AttackFX() = default;
    AttackFX(const AttackFX&) = default;
    ~AttackFX() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "AttackFX"; }

private:
    void ApplyTier();
    void Store();
    void OnLevelLoad(int level);
    void SubscribeBus();
    void UnsubscribeBus();
    bool busSubscribed_ = false;
    engine::Ref<engine::ParticleSystem> effect_;  // the keeper's charm effect on this object, if any
};

}  // namespace game
