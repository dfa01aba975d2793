#pragma once
// NavigationUI: the queue of dinosaurs the keeper is guided to (the alphas
// that have come out of their lairs, in the order they came) and the arrow
// that points at the first. Taming the first moves the arrow to the next;
// a dinosaur tamed anywhere in the queue leaves it. A dinosaur is queued
// once, and the queue starts empty with every park level loaded.
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/world/NavArrow.h"

namespace game {


class NavigationUI : public engine::Component {
public:
    static NavigationUI* Instance() { return instance_; }

    // Authored.
    engine::Ref<NavArrow> openArrow;
    std::vector<engine::Ref<NavArrow>> navArrows;  // no rule reads them

    // State.
    std::deque<engine::Ref<Dinosaur>> targetQueue;
    float lastUpdateTime = 0.0f;
    engine::Ref<Dinosaur> currentTarget;

    void AddTarget(Dinosaur& dinosaur);
    void CheckCatch(Dinosaur& dinosaur);
    void ClearQueue();
    nlohmann::json Report() const;

    NavigationUI() = default;
    NavigationUI(const NavigationUI&) = default;
    ~NavigationUI() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "NavigationUI"; }

private:
    void PointAt(Dinosaur* dinosaur);
    void DropGone();
    void OnLevelLoad(int level);
    void Subscribe(bool on);
    bool subscribed_ = false;
    bool busSubscribed_ = false;
    static NavigationUI* instance_;
};

}  // namespace game
