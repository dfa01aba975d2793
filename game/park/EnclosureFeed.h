#pragma once
// EnclosureFeed: the enclosure's feeder, a pile of meat beside the pen. The
// keeper walking through the enclosure's volume unloads one piece per 0.05 s;
// a worker heading for this feeder one per 0.005 s. While there is meat and
// dinosaurs live here they eat one piece per secondsToConsumeFood. The first
// piece into an empty feeder wakes them; eating the last puts them to sleep.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Binding.h"
#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/core/ISaveable.h"
#include "game/player/Stack.h"

namespace engine {
class Collider;
}

namespace game {

class Enclosure;
class EnclosureUI;
class FeedWorker;
class SaveableEntity;

class EnclosureFeed : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "EnclosureFeed+SaveData";
        int32_t savedFoodCount = 0;
        template <class F> void Fields(F& f) { f("savedFoodCount", savedFoodCount); }
    };

    static constexpr float PlayerTakeInterval = 0.05f;
    static constexpr float WorkerTakeInterval = 0.005f;
    static constexpr float HideDelay = 1.0f;
    static constexpr float PileScale = 0.7f;

    // Authored.
    engine::TemplateRef meatObject;
    engine::Ref<engine::Transform> aiTargetPoint;
    int maxFood = 20;
    float secondsToConsumeFood = 3.40282347e+38f;  // nothing is eaten unless authored
    int visuallyShownCount = 14;
    engine::CallbackList tutorialAction;  // the first time the keeper ever feeds a pen

    // State.
    engine::Ref<Stack> enclosureStack;
    bool isReserved = false;
    float lastTakeTime = 0.0f;
    engine::Ref<Stack> playerStack;
    float timer = 0.0f;
    engine::Ref<EnclosureUI> enclosureUI;
    engine::Ref<Enclosure> enclosure;
    engine::Ref<SaveableEntity> entity;
    int savedFoodCount = 0;

    int MaxFood() const { return maxFood; }
    int VisuallyShownCount() const { return visuallyShownCount; }
    int SavedFoodCount() const { return enclosureStack ? enclosureStack->Count() : 0; }

    void UseTheMeat();
    void TakeResourcesFromPlayer();
    void TakeResourcesFromWorker(FeedWorker& worker);
    void SetMeatAfterTake(engine::GameObject* piece);

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    nlohmann::json Report() const;
    // The feeders alive, in creation order (the "feeds" dump section).
    static const std::vector<engine::Ref<EnclosureFeed>>& All();

    ~EnclosureFeed() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider& other) override;
    std::string TypeName() const override { return "EnclosureFeed"; }

private:
    void UpdateFoodText();
    void Capture();
    void Register();
    void Unregister();
    bool captured_ = false;
    bool registered_ = false;
};

}  // namespace game
