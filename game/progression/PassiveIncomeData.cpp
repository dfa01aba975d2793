#include "game/progression/PassiveIncomeData.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "game/core/PlayerData.h"
#include "game/core/SavingLoadingManager.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"

namespace game {

namespace {
PassiveIncomeData* g_instance = nullptr;
}

PassiveIncomeData* PassiveIncomeData::instance() { return g_instance; }

// A world torn down without lifecycle calls must not leave us on the static
// event or in the dump.
PassiveIncomeData::~PassiveIncomeData() {
    PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Remove(this, &PassiveIncomeData::Record);
    Forget();
}

void PassiveIncomeData::Forget() {
    // A later instance may have claimed the slot in its own Awake, and its slot and report must
    // survive this one's end. The check also makes the destructor's call harmless after OnDestroy.
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("passiveIncome");
}

float PassiveIncomeData::GetDataValue(const std::string& key) const {
    auto it = incomeData.find(key);
    return it == incomeData.end() ? 0.0f : it->second;
}

void PassiveIncomeData::Awake() {
    g_instance = this;
    entity = GetComponent<SaveableEntity>();
    // The callback captures nothing and looks up the managers at each call, so it holds no pointer
    // to a destroyed one. An absent manager gives a rate of 0 or an empty list.
    engine::StateReport::Set("passiveIncome", [] {
        nlohmann::json j;
        auto* level = PassiveIncomeLevelManager::Instance();
        j["rate"] = level ? level->PassiveIncomeRate() : 0.0f;
        nlohmann::json data = nlohmann::json::object();
        if (g_instance)
            for (auto& [k, v] : g_instance->incomeData) data[k] = v;
        j["incomeData"] = data;
        auto* timers = PassiveIncomeTimerManager::Instance();
        j["timers"] = timers ? timers->Report() : nlohmann::json::array();
        return j;
    });
}

void PassiveIncomeData::OnEnable() { PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Add(this, &PassiveIncomeData::Record); }

void PassiveIncomeData::OnDisable() { PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Remove(this, &PassiveIncomeData::Record); }

void PassiveIncomeData::Start() {
    // Its own record only: the timers beside it took theirs when created.
    if (auto* saves = SavingLoadingManager::Instance(); saves && entity) saves->RestoreStateObject(*entity, *this);
}

void PassiveIncomeData::Record(float ratePerMinute) {
    // A rate of 12.5 per minute at level 1 stores 375 under "1", replacing the amount announced
    // before.
    AddData(std::to_string(PlayerData::CurrentLevel()), ratePerMinute * 30.0f);
}

engine::nrbf::Value PassiveIncomeData::CaptureState() {
    SaveData d;
    d.data = incomeData;
    return engine::nrbf::ToRecord(d);
}

void PassiveIncomeData::RestoreState(const engine::nrbf::Value& state) {
    // Amounts recorded before the restore (the level's first announcement
    // can come first) stay: they are the newer ones.
    auto restored = engine::nrbf::FromRecord<SaveData>(state).data;
    // With 300 for "0" and 900 for "1" saved, and 950 already recorded for "1", the result is 300
    // and 950.
    for (auto& [k, v] : incomeData) restored[k] = v;
    incomeData = std::move(restored);
}

void PassiveIncomeData::OnDestroy() { Forget(); }

}  // namespace game
