#pragma once
// FeederManager: the feeder buildings of the level, in the order they first
// ran, for workers choosing where to fetch meat.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class FeederBuilding;

class FeederManager : public engine::Component {
public:
    static FeederManager* Instance() { return instance_; }

    std::vector<engine::Ref<FeederBuilding>> allFeeders;

    void AddFeeder(FeederBuilding* fd);

    FeederManager() = default;
    FeederManager(const FeederManager& other) : engine::Component(other) {}
    ~FeederManager() override;
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FeederManager"; }

private:
    static inline FeederManager* instance_ = nullptr;
};

}  // namespace game
