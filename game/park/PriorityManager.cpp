/*
 * Counts unbought spots per group and tells the spots to test themselves again when a count drops.
 * Spots add themselves through AddToPriorityList, and RemoveFromList lowers the count before
 * raising the event, so the listeners read the new value. A spot put on offer may answer by
 * calling SetTransform, which moves the guide arrow.
 */
#include "game/park/PriorityManager.h"

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Arrow.h"
#include "game/park/PurchaseSpot.h"

namespace game {

PriorityManager* PriorityManager::instance_ = nullptr;

namespace {
// An object whose level is being unloaded: it is gone at the end of this
// frame, while the next level's objects are already being created.
bool Leaving(const engine::GameObject& o) {
    // A pending destroy on any ancestor takes this object along, so the whole parent chain is
    // checked.
    for (const engine::GameObject* p = &o; p; p = p->parent())
        if (p->IsDestroyPending()) return true;
    return false;
}
}  // namespace

engine::Event<>& PriorityManager::onObjectRemoved() {
    static engine::Event<> event;
    return event;
}

void PriorityManager::Awake() {
    // A manager that is on its way out does not count as a duplicate; the new one replaces it
    // while both still exist.
    if (instance_ && instance_ != this && !Leaving(instance_->gameObject())) {
        duplicate_ = true;
        engine::Log::Error(gameObject().Path() + ": a second priority manager in the level removes itself", this);
        world().Destroy(this);
        return;
    }
    instance_ = this;
    engine::StateReport::Set("purchases", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const PurchaseSpot* s : PurchaseSpot::All()) list.push_back(s->Report());
        return list;
    });
    // This callback holds this, unlike the one above, so OnDestroy must remove it before the
    // manager goes.
    engine::StateReport::Set("priority", [this] { return Report(); });
}

void PriorityManager::Start() {
    if (!duplicate_) arrow = Arrow::instance;
}

void PriorityManager::OnDestroy() {
    // A duplicate or an already replaced manager stops here and leaves the current manager's
    // sections in place.
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("purchases");
    engine::StateReport::Remove("priority");
}

bool PriorityManager::AddToPriorityList(int index) {
    if (!InRange(index)) {
        engine::Log::Error(gameObject().Path() + ": priority group " + std::to_string(index) +
                               " is not in the priority list (" + std::to_string(priortyList.size()) + " groups)",
                           this);
        return false;
    }
    ++priortyList[static_cast<size_t>(index)];
    return true;
}

void PriorityManager::RemoveFromList(int index) {
    // A count never goes below 0, and a call for an empty group raises no event.
    if (!InRange(index) || priortyList[static_cast<size_t>(index)] == 0) return;
    --priortyList[static_cast<size_t>(index)];
    onObjectRemoved().Invoke();
    // Runs after the listeners, so an emptied last group clears the arrow even if one of them just
    // set it. With counts 1, 2, removing from group 0 leaves 0, 2: group 1 comes on offer and the
    // arrow stays.
    if (!priortyList.empty() && priortyList.back() == 0) SetTransform(nullptr);
}

void PriorityManager::SetTransform(engine::GameObject* last) {
    lastOpened = last;
    // Looks again if Start found no arrow; lastOpened is kept either way.
    if (!arrow) arrow = Arrow::instance;
    if (arrow) arrow->SetArrowTransform(last ? &last->transform() : nullptr);
}

nlohmann::json PriorityManager::Report() const {
    nlohmann::json counts = priortyList;
    return {{"arrowTarget", lastOpened ? lastOpened->name() : ""}, {"groups", counts}};
}

}  // namespace game
