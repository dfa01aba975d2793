#include "game/progression/PassiveIncomeLevelManager.h"

#include "game/park/Enclosure.h"
#include "game/park/EnclosureManager.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/FeederBuildingUpgrades.h"

namespace game {

namespace {
PassiveIncomeLevelManager* g_instance = nullptr;
}

PassiveIncomeLevelManager* PassiveIncomeLevelManager::Instance() { return g_instance; }

engine::Event<float>& PassiveIncomeLevelManager::OnPassiveIncomeUpdate() {
    static engine::Event<float> event;
    return event;
}

void PassiveIncomeLevelManager::Unsubscribe() {
    Enclosure::OnLevelUp().Remove(this, &PassiveIncomeLevelManager::HandleLevelUp);
    EnclosureManager::OnEnclosuresWithDinosChanged().Remove(this, &PassiveIncomeLevelManager::CalculatePassiveIncome);
    FeederUpgradeEvents::OnHireWorkerUpgrade.Remove(this, &PassiveIncomeLevelManager::HandleHire);
}

PassiveIncomeLevelManager::~PassiveIncomeLevelManager() {
    Unsubscribe();
    if (g_instance == this) g_instance = nullptr;
}

void PassiveIncomeLevelManager::Awake() {
    g_instance = this;
    // The park's own managers, unless a test or a tool supplies others.
    if (!enclosureSource)
        enclosureSource = [] {
            std::vector<EnclosureIncome> out;
            if (auto* m = EnclosureManager::instance())
                for (Enclosure* e : m->enclosuresWithDinos)
                    if (e) out.push_back({e->PassiveIncome(), e->Level()});
            return out;
        };
    if (!maxWorkers)
        maxWorkers = [] {
            auto* u = FeederBuildingUpgrades::instance();
            return u ? u->HireWorkerUpgradesTrack().maxLevel : 0;
        };
    if (!hiredWorkers)
        hiredWorkers = [] {
            auto* u = FeederBuildingUpgrades::instance();
            return u ? u->hireWorkerLevel : 0;
        };
}

// The instance follows the enabled manager: a level hidden and shown again
// must still be the one the income pop-up and the texts ask.
void PassiveIncomeLevelManager::OnEnable() {
    g_instance = this;
    Enclosure::OnLevelUp().Add(this, &PassiveIncomeLevelManager::HandleLevelUp);
    EnclosureManager::OnEnclosuresWithDinosChanged().Add(this, &PassiveIncomeLevelManager::CalculatePassiveIncome);
    FeederUpgradeEvents::OnHireWorkerUpgrade.Add(this, &PassiveIncomeLevelManager::HandleHire);
}

void PassiveIncomeLevelManager::OnDisable() {
    Unsubscribe();
    if (g_instance == this) g_instance = nullptr;
}

void PassiveIncomeLevelManager::Start() {
    CalculatePassiveIncome();
    CalculatePassiveIncomeRatio();
}

void PassiveIncomeLevelManager::HandleLevelUp(Enclosure*) { CalculatePassiveIncome(); }

// The hire is counted by the station after its event: recompute next frame.
void PassiveIncomeLevelManager::HandleHire(float) {
    Invoke(0.0f, [this] { CalculatePassiveIncomeRatio(); });
}

void PassiveIncomeLevelManager::CalculatePassiveIncome() {
    passiveIncome = 0.0f;
    if (enclosureSource)
        for (const EnclosureIncome& e : enclosureSource()) passiveIncome += e.passiveIncome * static_cast<float>(e.level + 1);
    OnPassiveIncomeUpdate().Invoke(PassiveIncomeRate());
}

void PassiveIncomeLevelManager::CalculatePassiveIncomeRatio() {
    const int hired = hiredWorkers ? hiredWorkers() : 0;
    const int max = maxWorkers ? maxWorkers() : 0;
    // A hiring track without levels hires nobody: no share, not a NaN rate.
    passiveIncomeRatio = max > 0 ? static_cast<float>(hired) / static_cast<float>(max) : 0.0f;
    OnPassiveIncomeUpdate().Invoke(PassiveIncomeRate());
}

}  // namespace game
