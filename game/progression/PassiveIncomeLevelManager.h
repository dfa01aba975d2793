#pragma once
// PassiveIncomeLevelManager: the loaded park level's passive income rate in
// cash per minute: the enclosures housing dinosaurs (more for higher levels)
// weighted by the share of feed workers hired, plus the level's base amount.
#include <functional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Enclosure;

class PassiveIncomeLevelManager : public engine::Component {
public:
    // What one enclosure with dinosaurs contributes: its income at level 0
    // and its level.
    struct EnclosureIncome {
        float passiveIncome = 0.0f;
        int level = 0;
    };

    static PassiveIncomeLevelManager* Instance();
    static engine::Event<float>& OnPassiveIncomeUpdate();

    // Authored.
    float baseValue = 0.0f;  // the level's income per 30-minute period
    // State.
    float passiveIncome = 0.0f;
    float passiveIncomeRatio = 0.0f;

    // Where the enclosures with dinosaurs and the hiring figures come from:
    // the level's enclosure manager and feeder upgrade station unless set
    // before the first frame; a level without them earns its base only.
    // Hired workers are counted as the hiring track's level (one worker per level).
    std::function<std::vector<EnclosureIncome>()> enclosureSource;
    std::function<int()> hiredWorkers;
    std::function<int()> maxWorkers;  // the hiring track's maxLevel

    float PassiveIncomeRate() const { return passiveIncome * passiveIncomeRatio + baseValue / 30.0f; }
    void CalculatePassiveIncome();
    void CalculatePassiveIncomeRatio();

    PassiveIncomeLevelManager() = default;
    PassiveIncomeLevelManager(const PassiveIncomeLevelManager& o)
        : engine::Component(), baseValue(o.baseValue) {}
    ~PassiveIncomeLevelManager() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    std::string TypeName() const override { return "PassiveIncomeLevelManager"; }

private:
    void HandleLevelUp(Enclosure* enclosure);
    void HandleHire(float amount);
    void Unsubscribe();
};

}  // namespace game
