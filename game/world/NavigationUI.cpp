#include "game/world/NavigationUI.h"

#include <algorithm>

#include "engine/base/StateReport.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/world/SpecialDinoLair.h"

namespace game {

NavigationUI* NavigationUI::instance_ = nullptr;

NavigationUI::~NavigationUI() { OnDestroy(); }

void NavigationUI::Awake() {
    instance_ = this;
    engine::StateReport::Set("navArrows", [this] { return Report(); });
}

void NavigationUI::OnDestroy() {
    Subscribe(false);
    if (busSubscribed_)
        if (auto* bus = BusSystem::Bus()) {
            bus->OnNewLevelLoad.Remove(this, &NavigationUI::OnLevelLoad);
            busSubscribed_ = false;
        }
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("navArrows");
}

void NavigationUI::OnEnable() {
    Subscribe(true);
    if (!busSubscribed_)
        if (auto* bus = BusSystem::Bus()) {
            bus->OnNewLevelLoad.Add(this, &NavigationUI::OnLevelLoad);
            busSubscribed_ = true;
        }
}

void NavigationUI::OnDisable() { Subscribe(false); }

void NavigationUI::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        Dinosaur::OnDinosaurCatch().Add(this, &NavigationUI::CheckCatch);
        SpecialDinoLair::OnDiscoverSpecialDino().Add(this, &NavigationUI::AddTarget);
    } else {
        Dinosaur::OnDinosaurCatch().Remove(this, &NavigationUI::CheckCatch);
        SpecialDinoLair::OnDiscoverSpecialDino().Remove(this, &NavigationUI::AddTarget);
    }
}

// The dinosaurs of the level left behind are gone with it; the arrow must
// not keep pointing at where they stood.
void NavigationUI::OnLevelLoad(int /*level*/) { ClearQueue(); }

void NavigationUI::ClearQueue() {
    targetQueue.clear();
    PointAt(nullptr);
}

void NavigationUI::PointAt(Dinosaur* dinosaur) {
    currentTarget = dinosaur;
    if (!openArrow) return;
    openArrow->SetTheTarget(dinosaur ? &dinosaur->transform() : nullptr);
    if (dinosaur) openArrow->ChangeIcon(dinosaur->baseData ? dinosaur->baseData->sprite : dinosaur->sprite);
}

void NavigationUI::DropGone() {
    std::erase_if(targetQueue, [](const engine::Ref<Dinosaur>& d) { return !d; });
}

void NavigationUI::AddTarget(Dinosaur& dinosaur) {
    DropGone();
    const bool queued = std::any_of(targetQueue.begin(), targetQueue.end(),
                                    [&](const engine::Ref<Dinosaur>& d) { return d.Get() == &dinosaur; });
    if (queued) return;
    if (targetQueue.empty()) PointAt(&dinosaur);
    targetQueue.emplace_back(&dinosaur);
}

void NavigationUI::CheckCatch(Dinosaur& dinosaur) {
    DropGone();
    if (targetQueue.empty()) return;
    const bool head = targetQueue.front().Get() == &dinosaur;
    std::erase_if(targetQueue, [&](const engine::Ref<Dinosaur>& d) { return d.Get() == &dinosaur; });
    if (!head) return;
    PointAt(targetQueue.empty() ? nullptr : targetQueue.front().Get());
}

nlohmann::json NavigationUI::Report() const {
    nlohmann::json queue = nlohmann::json::array();
    for (const auto& d : targetQueue)
        if (d) queue.push_back(d->gameObject().name());
    nlohmann::json arrows = nlohmann::json::array();
    if (openArrow) arrows.push_back(openArrow->Report());
    return {{"queue", queue}, {"arrows", arrows}};
}

}  // namespace game
