#include "game/player/TeamManager.h"

#include "game/core/BusSystem.h"
#include "game/player/UpgradeEvents.h"

namespace game {
namespace {
engine::Ref<TeamManager> instance_;
}

TeamManager* TeamManager::instance() { return instance_.Get(); }

TeamManager::~TeamManager() { UpgradeEvents::OnFollowerUpgrade.Remove(this, &TeamManager::UpgradeFollowerCount); }

void TeamManager::Awake() {
    instance_ = this;
    maxTeamNumberInit = maxTeamNumber;
}

void TeamManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void TeamManager::OnEnable() {
    UpgradeEvents::OnFollowerUpgrade.Add(this, &TeamManager::UpgradeFollowerCount);
    Subscribe();
}

// The bus may be created after this component was first enabled.
void TeamManager::Start() {
    Subscribe();
    Report();
}

void TeamManager::OnDisable() {
    UpgradeEvents::OnFollowerUpgrade.Remove(this, &TeamManager::UpgradeFollowerCount);
    Unsubscribe();
}

void TeamManager::Subscribe() {
    if (busSubscribed_) return;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Add(this, &TeamManager::OnLevelLoad);
        bus->OnWorldMapOpen.Add(this, &TeamManager::ClearTeam);
        busSubscribed_ = true;
    }
}

void TeamManager::Unsubscribe() {
    if (!busSubscribed_) return;
    busSubscribed_ = false;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Remove(this, &TeamManager::OnLevelLoad);
        bus->OnWorldMapOpen.Remove(this, &TeamManager::ClearTeam);
    }
}

void TeamManager::OnLevelLoad(int) { ClearTeam(); }

void TeamManager::Report() {
    OnFollowerTextUpdate.Invoke(static_cast<int>(currentTeamNumber), static_cast<int>(maxTeamNumber));
}

void TeamManager::AddTeam(ICharmTarget& dino) {
    if (currentTeamNumber >= maxTeamNumber) return;
    followers.emplace_back(&dino);
    currentTeamNumber = static_cast<float>(followers.size());
    if (!(maxTeamNumber > currentTeamNumber)) TurnOnOffMaxImage(true);
    Report();
    dino.JoinTeam();
}

std::vector<ICharmTarget*> TeamManager::GetDinosaurs(DinosaurType dinoType) {
    std::vector<ICharmTarget*> taken;
    std::vector<InterfaceRef<ICharmTarget>> kept;
    for (auto& follower : followers) {
        ICharmTarget* dino = follower.Get();
        if (!dino) continue;  // destroyed with its level: nobody to hand over
        if (dino->CharmType() == dinoType) taken.push_back(dino);
        else kept.push_back(follower);
    }
    followers = std::move(kept);
    currentTeamNumber = static_cast<float>(followers.size());
    TurnOnOffMaxImage(!CheckTeamCount());
    Report();
    return taken;
}

void TeamManager::UpgradeFollowerCount(float amount) {
    maxTeamNumber += amount;
    if (currentTeamNumber < maxTeamNumber) TurnOnOffMaxImage(false);
    Report();
}

void TeamManager::TurnOnOffMaxImage(bool onOff) {
    if (maxImage) maxImage->gameObject().SetActive(onOff);
}

void TeamManager::ResetUpgrades() {
    maxTeamNumber = maxTeamNumberInit;
    TurnOnOffMaxImage(!CheckTeamCount());
    Report();
}

void TeamManager::ClearTeam() {
    followers.clear();
    currentTeamNumber = 0.0f;
    TurnOnOffMaxImage(!CheckTeamCount());
    Report();
}

}  // namespace game
