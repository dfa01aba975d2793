#include "game/progression/PassiveIncomeLevelManager.h"

#include "game/park/Enclosure.h"

namespace game {

namespace {
PassiveIncomeLevelManager* g_instance = nullptr;
}

PassiveIncomeLevelManager* PassiveIncomeLevelManager::Instance() { return g_instance; }

engine::Event<float>& PassiveIncomeLevelManager::OnPassiveIncomeUpdate() {
    static engine::Event<float> event;
    return event;
}

PassiveIncomeLevelManager::~PassiveIncomeLevelManager() {
    Enclosure::OnLevelUp().Remove(this, &PassiveIncomeLevelManager::HandleLevelUp);
    if (g_instance == this) g_instance = nullptr;
}

void PassiveIncomeLevelManager::Awake() { g_instance = this; }

void PassiveIncomeLevelManager::OnEnable() { Enclosure::OnLevelUp().Add(this, &PassiveIncomeLevelManager::HandleLevelUp); }

void PassiveIncomeLevelManager::OnDisable() {
    Enclosure::OnLevelUp().Remove(this, &PassiveIncomeLevelManager::HandleLevelUp);
    if (g_instance == this) g_instance = nullptr;
}

void PassiveIncomeLevelManager::Start() {
    CalculatePassiveIncome();
    CalculatePassiveIncomeRatio();
}

void PassiveIncomeLevelManager::HandleLevelUp(Enclosure*) { CalculatePassiveIncome(); }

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
