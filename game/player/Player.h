#pragma once
// Player: the keeper's central component. It charms the wild dinosaur the view
// cone picks (the nearest; one hit of attackDamage per timeBetweenAttacks,
// only while the team has room and the species has a bought enclosure), hands
// followers over to an enclosure the keeper walks into, applies the damage
// and carrying upgrades, and resets every per-level upgrade when a level is
// loaded.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "game/core/InterfaceRef.h"
#include "game/player/IAttackEffect.h"
#include "game/player/ICharmTarget.h"
#include "game/player/PlayerFOV.h"
#include "game/player/PlayerMove.h"
#include "game/player/Stack.h"
#include "game/player/TeamManager.h"

namespace game {

class Player : public engine::Component {
public:
    static Player* Instance();

    // Authored.
    float attackDamage = 1.0f;
    float timeBetweenAttacks = 1.0f;
    engine::Ref<engine::ParticleSystem> attackFx;   // loops while charming
    engine::Ref<engine::ParticleSystem> upgradeFx;  // played after an upgrade

    // Taken when created.
    engine::Ref<PlayerMove> movement;
    engine::Ref<TeamManager> teamManager;
    engine::Ref<Stack> playerStack;
    engine::Ref<PlayerFOV> playerFov;
    InterfaceRef<IAttackEffect> attackFX;
    float damageInit = 0.0f;
    int playerStackInit = 0;

    // State.
    bool canAttack = false;
    InterfaceRef<ICharmTarget> target;
    InterfaceRef<ICharmTarget> previousTarget;

    void OnSeeEnemy(const PlayerFOV::Targets& targets);
    // The rules the keeper's charming follows, for a dinosaur named from
    // outside the view (a script): why the keeper would not charm this one
    // now, or "" when it would. The view finds only dinosaurs on its
    // targetMask layers (wild ones: not growing back, caged or tamed), a
    // keeper with a full team does not charm, and a species without a bought
    // enclosure gets the no-cage icon instead.
    std::string WhyNotCharm(ICharmTarget& dino) const;
    // Plays "attack" and adds attackDamage to the dinosaur's charm, unless
    // that hit would tame an ordinary dinosaur the team has no room for.
    void Attack(ICharmTarget& dino);
    void StartCooldown();
    void CloseAttackFX();
    void PlayUpgradeFX();
    void DamageUpgrade(float amount);
    void UpgradePlayerStack(float bonusCount);
    // Every per-level upgrade back to its authored value (each level load);
    // the level's upgrade house then replays what was bought there.
    void ResetUpgrades(int level);
    // The world map opens: the level and its dinosaurs go.
    void ClosePlayer();
    // {damage, interval, target: name or null} for the state dump.
    nlohmann::json Report() const;

    Player() = default;
    Player(const Player&) = default;
    ~Player() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    std::string TypeName() const override { return "Player"; }

private:
    bool TeamHasRoom() const;
    engine::Routine Cooldown();
    void SubscribeBus();
    void UnsubscribeBus();
    void ForgetTargets();
    bool busSubscribed_ = false;
    engine::RoutineHandle cooldown_;
};

}  // namespace game
