#pragma once
// PassiveIncomeData: per park level ("0", "1", ...), what one 30-minute
// period pays at the level's latest announced rate. Levels not loaded keep
// the amount they had when last played.
#include <map>
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"

namespace game {

class PassiveIncomeData : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "PassiveIncomeData+SaveData";
        std::map<std::string, float> data;
        template <class F> void Fields(F& f) { f("data", data); }
    };

    static PassiveIncomeData* instance();

    engine::Ref<SaveableEntity> entity;
    std::map<std::string, float> incomeData;

    void AddData(const std::string& key, float value) { incomeData[key] = value; }
    // 0 for a level never played.
    float GetDataValue(const std::string& key) const;

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    PassiveIncomeData() = default;
    PassiveIncomeData(const PassiveIncomeData& o) : engine::Component(), ISaveable(), incomeData(o.incomeData) {}
    ~PassiveIncomeData() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PassiveIncomeData"; }

private:
    void Record(float ratePerMinute);
    // Leaves the instance slot and the dump, if they are this one's.
    void Forget();
};

}  // namespace game
