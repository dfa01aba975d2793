#pragma once
// PriorityManager: the level's purchase priority groups. Each entry of
// priortyList counts the unbought spots of one group; a spot of group g is on
// offer once group g - 1 is bought out (group 0 always is). After every
// purchase the spots re-test themselves, and the guide arrow is sent to the
// spot put on offer last.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/dinosaurs/Arrow.h"

namespace game {

class PriorityManager : public engine::Component {
public:
    // The manager of the loaded level; a second one in the level removes itself.
    static PriorityManager* Instance() { return instance_; }
    // Every unbought spot's availability test, run after each purchase.
    static engine::Event<>& onObjectRemoved();

    // Authored: one count per group, normally all 0.
    std::vector<int> priortyList;
    // State.
    engine::Ref<engine::GameObject> lastOpened;
    engine::Ref<Arrow> arrow;

    // False (logged) when the group is not in the list.
    bool AddToPriorityList(int index);
    void RemoveFromList(int index);
    void SetTransform(engine::GameObject* last);

    nlohmann::json Report() const;

    PriorityManager() = default;
    PriorityManager(const PriorityManager&) = default;
    ~PriorityManager() override { OnDestroy(); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PriorityManager"; }

private:
    bool InRange(int index) const { return index >= 0 && index < static_cast<int>(priortyList.size()); }
    bool duplicate_ = false;
    static PriorityManager* instance_;
};

}  // namespace game
