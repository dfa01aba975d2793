/*
 * Keeps the list of followers and a count taken from its size, and announces both count and
 * maximum after each change. Followers enter through AddTeam and leave by species through
 * GetDinosaurs or all together through ClearTeam, which the level bus also triggers. Upgrades move
 * only the maximum. The full-team image is switched from the same comparison of count and maximum.
 */
#include "game/player/TeamManager.h"

#include "engine/base/StateReport.h"
#include "game/core/BusSystem.h"
#include "game/player/UpgradeEvents.h"

namespace game {
namespace {
engine::Ref<TeamManager> instance_;
const TeamManager* reporter = nullptr;  // whose "team" section the dump shows

// Only the manager that registered last may remove the section, so an older one going away leaves
// its successor's report in place. The registered callback captures its manager and must not
// outlive it.
void StopReporting(const TeamManager* team) {
    if (reporter != team) return;
    reporter = nullptr;
    engine::StateReport::Remove("team");
}
}  // namespace

TeamManager* TeamManager::instance() { return instance_.Get(); }

// A world goes without lifecycle calls; the static hooks must not outlive us.
TeamManager::~TeamManager() {
    UpgradeEvents::OnFollowerUpgrade.Remove(this, &TeamManager::UpgradeFollowerCount);
    StopReporting(this);
}

void TeamManager::Awake() {
    instance_ = this;
    maxTeamNumberInit = maxTeamNumber;
    engine::StateReport::Set("team", [this] { return Report(); });
    reporter = this;
}

void TeamManager::OnDestroy() {
    StopReporting(this);
    if (instance_.Get() == this) instance_.Reset();
}

nlohmann::json TeamManager::Report() const {
    nlohmann::json list = nlohmann::json::array();
    // Destroyed followers are skipped here but stay in the count until the list is next rebuilt or
    // cleared, so the list can be shorter than "count".
    for (const auto& follower : followers)
        if (ICharmTarget* dino = follower.Get())
            list.push_back({{"name", dino->CharmObject().name()}, {"type", DinosaurTypeName(dino->CharmType())}});
    return {{"count", static_cast<int>(currentTeamNumber)},
            {"max", static_cast<int>(maxTeamNumber)},
            {"full", !CheckTeamCount()},
            {"followers", list}};
}

void TeamManager::OnEnable() {
    UpgradeEvents::OnFollowerUpgrade.Add(this, &TeamManager::UpgradeFollowerCount);
    Subscribe();
}

// The bus may be created after this component was first enabled.
void TeamManager::Start() {
    // Does nothing if OnEnable already found the bus.
    Subscribe();
    ReportCount();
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
    // Cleared even when the bus is already gone, so a later OnEnable can subscribe to a new one.
    busSubscribed_ = false;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Remove(this, &TeamManager::OnLevelLoad);
        bus->OnWorldMapOpen.Remove(this, &TeamManager::ClearTeam);
    }
}

void TeamManager::OnLevelLoad(int) { ClearTeam(); }

void TeamManager::ReportCount() {
    OnFollowerTextUpdate.Invoke(static_cast<int>(currentTeamNumber), static_cast<int>(maxTeamNumber));
}

void TeamManager::AddTeam(ICharmTarget& dino) {
    // The maximum is a float: at 3.5 a fourth follower still fits, while the reported maximum
    // reads 3.
    if (currentTeamNumber >= maxTeamNumber) return;
    followers.emplace_back(&dino);
    currentTeamNumber = static_cast<float>(followers.size());
    if (!(maxTeamNumber > currentTeamNumber)) TurnOnOffMaxImage(true);
    ReportCount();
    // Called last, so the list, count and image already include the dinosaur when it reacts.
    dino.JoinTeam();
}

// Splits the list in one pass, keeping the order on both sides. From three followers where the
// first and third match, it returns those two and leaves a count of 1.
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
    ReportCount();
    return taken;
}

void TeamManager::UpgradeFollowerCount(float amount) {
    maxTeamNumber += amount;
    // A positive amount can only make room, so the image is only ever switched off: 3 of 3 plus 1
    // becomes 3 of 4.
    if (currentTeamNumber < maxTeamNumber) TurnOnOffMaxImage(false);
    ReportCount();
}

void TeamManager::TurnOnOffMaxImage(bool onOff) {
    if (maxImage) maxImage->gameObject().SetActive(onOff);
}

void TeamManager::ResetUpgrades() {
    // Nobody is dropped: four followers after a return to 3 stay, the image shows, and AddTeam
    // refuses more until the count falls below 3.
    maxTeamNumber = maxTeamNumberInit;
    TurnOnOffMaxImage(!CheckTeamCount());
    ReportCount();
}

void TeamManager::ClearTeam() {
    followers.clear();
    currentTeamNumber = 0.0f;
    TurnOnOffMaxImage(!CheckTeamCount());
    ReportCount();
}

}  // namespace game
