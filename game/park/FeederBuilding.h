#pragma once
// FeederBuilding: makes meat, one piece per createCooldown into its own
// stack until it is full, from 2 s after it is enabled. The keeper standing
// still in the pick-up area (FeederFoodTrigger) takes pieces one per 0.05 s;
// a worker heading here is loaded one per 0.005 s; both share one
// next-allowed time, so they take turns. The upgrade station's events hire
// workers here, shorten the interval and widen the stack.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Binding.h"
#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/player/Stack.h"

namespace game {

class FeedWorker;

class FeederBuilding : public engine::Component {
public:
    // Authored.
    engine::TemplateRef meatObject;  // one piece, with a Drop
    float createCooldown = 0.5f;
    engine::Ref<engine::Transform> aiTargetPoint;
    engine::TemplateRef workerTemplate;
    engine::Ref<engine::Transform> workerInstantiatePoint;
    engine::CallbackList tutorialAction;  // the first time the keeper ever gets meat

    // State.
    float lastCreateTime = 2.0f;
    float lastGiveTime = 0.0f;
    engine::Ref<Stack> playerStack;
    engine::Ref<Stack> feederStack;
    bool shouldStart = false;

    static constexpr float StartDelay = 2.0f;
    static constexpr float PlayerGiveInterval = 0.05f;
    static constexpr float WorkerGiveInterval = 0.005f;

    void GiveMeatToPlayer();
    void GiveMeatToWorker(FeedWorker& worker);
    void CreateMeat();

    // Upgrade handlers.
    void InstantiateWorker(float amount);
    void CooldownDecrease(float amount);
    void CapacityUpgrade(float amount);

    int Count() const { return feederStack ? feederStack->Count() : 0; }
    int Allowed() const { return feederStack ? feederStack->maxAllowedStackCount : 0; }
    nlohmann::json Report() const;

    ~FeederBuilding() override { Unsubscribe(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "FeederBuilding"; }

private:
    engine::Routine StartProduction();
    void Subscribe();
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
