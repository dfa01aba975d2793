#include "game/player/Player.h"

#include <limits>

#include "engine/content/Layers.h"
#include "engine/physics/Collider.h"
#include "game/core/BusSystem.h"
#include "game/core/SoundManager.h"
#include "game/player/IFollowerReceiver.h"
#include "game/player/SpeciesGate.h"
#include "game/player/UpgradeEvents.h"

namespace game {
namespace {
engine::Ref<Player> instance_;

ICharmTarget* DinosaurOf(engine::GameObject* object) {
    return object ? object->GetComponentInParent<ICharmTarget>(true) : nullptr;
}
}  // namespace

Player* Player::Instance() { return instance_.Get(); }

// These events are static and outlive the component, so a handler left on them would refer to a
// destroyed object.
Player::~Player() {
    PlayerFOV::OnSeeEnemy.Remove(this, &Player::OnSeeEnemy);
    UpgradeEvents::OnDamageUpgrade.Remove(this, &Player::DamageUpgrade);
    UpgradeEvents::OnStackCapacityUpgrade.Remove(this, &Player::UpgradePlayerStack);
}

void Player::Awake() {
    instance_ = this;
    movement = gameObject().GetComponent<PlayerMove>();
    teamManager = gameObject().GetComponent<TeamManager>();
    playerFov = gameObject().GetComponent<PlayerFOV>();
    if (!playerStack) playerStack = gameObject().GetComponentInChildren<Stack>(true);
    attackFX.Reset(gameObject().GetComponentInChildren<IAttackEffect>(true));
    if (auto* fx = attackFX.Get()) fx->SetPlayer(transform());
    // ResetUpgrades returns to these two values, so they must be read before an upgrade changes
    // the live ones.
    damageInit = attackDamage;
    playerStackInit = playerStack ? playerStack->maxAllowedStackCount : 0;
}

void Player::OnDestroy() {
    // The check keeps a newer Player registered if it took over the instance before this one was
    // destroyed.
    if (instance_.Get() == this) instance_.Reset();
}

void Player::OnEnable() {
    canAttack = false;
    Invoke(1.0f, [this] { canAttack = true; });
    PlayerFOV::OnSeeEnemy.Add(this, &Player::OnSeeEnemy);
    UpgradeEvents::OnDamageUpgrade.Add(this, &Player::DamageUpgrade);
    UpgradeEvents::OnStackCapacityUpgrade.Add(this, &Player::UpgradePlayerStack);
    SubscribeBus();
}

// The bus may be created after this component was first enabled.
void Player::Start() { SubscribeBus(); }

void Player::OnDisable() {
    PlayerFOV::OnSeeEnemy.Remove(this, &Player::OnSeeEnemy);
    UpgradeEvents::OnDamageUpgrade.Remove(this, &Player::DamageUpgrade);
    UpgradeEvents::OnStackCapacityUpgrade.Remove(this, &Player::UpgradePlayerStack);
    UnsubscribeBus();
}

void Player::SubscribeBus() {
    // OnEnable and Start both come here, and the flag keeps the handlers from being added twice.
    if (busSubscribed_) return;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Add(this, &Player::ResetUpgrades);
        bus->OnWorldMapOpen.Add(this, &Player::ClosePlayer);
        busSubscribed_ = true;
    }
}

void Player::UnsubscribeBus() {
    if (!busSubscribed_) return;
    // Cleared even when the bus has already gone, so that the next enable subscribes again.
    busSubscribed_ = false;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Remove(this, &Player::ResetUpgrades);
        bus->OnWorldMapOpen.Remove(this, &Player::ClosePlayer);
    }
}

bool Player::TeamHasRoom() const { return teamManager && teamManager->CheckTeamCount(); }

std::string Player::WhyNotCharm(ICharmTarget& dino) const {
    const engine::GameObject& object = dino.CharmObject();
    const int layer = object.layer();
    if (!playerFov || layer < 0 || layer > 31 || !(playerFov->targetMask & (1 << layer))) {
        const std::string name = engine::Layers::LayerToName(layer);
        return object.name() + " is not a wild dinosaur the keeper's view can find (it is on layer " + std::to_string(layer) +
               (name.empty() ? "" : " \"" + name + "\"") + ")";
    }
    if (dino.IsDead()) return object.name() + " is tamed already";
    if (!TeamHasRoom())
        return "the keeper's team is full (" +
               std::to_string(teamManager ? static_cast<int>(teamManager->currentTeamNumber) : 0) + " of " +
               std::to_string(teamManager ? static_cast<int>(teamManager->maxTeamNumber) : 0) + ")";
    if (!SpeciesGate::IsPurchased(dino.CharmType()))
        return object.name() + " is a " + std::string(DinosaurTypeName(dino.CharmType())) +
               ", and no enclosure for it has been bought";
    return {};
}

void Player::OnSeeEnemy(const PlayerFOV::Targets& targets) {
    // A keeper with a full team does not fight.
    if (!canAttack || !TeamHasRoom()) return;

    // The nearest dinosaur; on equal distances the one listed first.
    ICharmTarget* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 here = transform().position();
    for (const auto& object : targets) {
        ICharmTarget* dino = DinosaurOf(object.Get());
        if (!dino) continue;
        glm::vec3 d = object->transform().position() - here;
        float squared = glm::dot(d, d);
        if (!nearest || squared < best) {
            nearest = dino;
            best = squared;
        }
    }
    if (!nearest) return;

    StartCooldown();
    if (target) previousTarget = target;
    target.Reset(nearest);
    if (ICharmTarget* previous = previousTarget.Get(); previous && previous != nearest) previous->UnmarkTargeted();

    // The keeper does not fight dinosaurs it cannot house.
    if (!SpeciesGate::IsPurchased(nearest->CharmType())) {
        nearest->ShowNoCageIcon();
        return;
    }
    if (auto* fx = attackFX.Get()) fx->SetTarget(*nearest);
    nearest->MarkTargeted();
    if (attackFx) attackFx->Play();
    Attack(*nearest);
}

void Player::Attack(ICharmTarget& dino) {
    // The hit that would tame an ordinary dinosaur waits for room in the team,
    // so a tamed dinosaur always has a place to follow.
    bool taming = dino.CurrentHealth() + attackDamage >= dino.Health() && !dino.IsDead();
    if (taming && !dino.IsSpecialDino() && !TeamHasRoom()) return;
    SoundManager::PlaySound("attack");
    dino.TakeDamage(attackDamage);
}

void Player::StartCooldown() {
    canAttack = false;
    // An older cooldown left running would set canAttack too early and cut the new interval short.
    StopRoutine(cooldown_);
    cooldown_ = StartRoutine(Cooldown());
}

engine::Routine Player::Cooldown() {
    co_await engine::Wait(timeBetweenAttacks);
    canAttack = true;
}

void Player::CloseAttackFX() {
    if (attackFx && attackFx->isPlaying()) attackFx->Stop();
}

void Player::PlayUpgradeFX() {
    if (upgradeFx) upgradeFx->Play();
}

void Player::DamageUpgrade(float amount) { attackDamage += amount; }

void Player::UpgradePlayerStack(float bonusCount) {
    // The cast drops the fraction, so a bonus of 2.9 is passed on as 2.
    if (playerStack) playerStack->Upgrade(static_cast<int>(bonusCount));
}

void Player::ForgetTargets() {
    target.Reset();
    previousTarget.Reset();
    CloseAttackFX();
}

void Player::ResetUpgrades(int) {
    attackDamage = damageInit;
    if (playerStack) playerStack->maxAllowedStackCount = playerStackInit;
    if (playerFov) playerFov->ResetUpgrades();
    if (movement) movement->ResetUpgrades();
    if (teamManager) teamManager->ResetUpgrades();
    // The old level's dinosaurs go with its copy.
    ForgetTargets();
}

void Player::ClosePlayer() { ForgetTargets(); }

nlohmann::json Player::Report() const {
    nlohmann::json j = {{"damage", attackDamage}, {"interval", timeBetweenAttacks}, {"target", nullptr}};
    if (ICharmTarget* dino = target.Get()) j["target"] = dino->CharmObject().name();
    return j;
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Enclosure") || !teamManager) return;
    // The tagged collider may sit on a child, so the receiver is sought up the hierarchy. It is
    // given what the team returns for its own type.
    auto* receiver = other.gameObject().GetComponentInParent<IFollowerReceiver>(true);
    if (!receiver) return;
    receiver->AddDinosaurs(teamManager->GetDinosaurs(receiver->ReceivedType()));
}

}  // namespace game
