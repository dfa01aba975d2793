/*
 * Keeps groups of walkways hidden until a matching tile or enclosure purchase is announced, then
 * shows them and stores that they are open. Awake applies the stored flags to every group, while
 * OnEnable and OnDisable tie the two purchase events to the object being enabled. Both handlers
 * end in Open, which stores, shows and then raises OnPathPurchase. Teardown has to undo the event
 * handlers and the report section, since both hold a pointer to the manager.
 */
#include "game/park/PathManager.h"

#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "game/core/PreferenceKeys.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"

namespace game {

namespace {
// An unset spot gives an empty string. The object's name is part of the result, so renaming the
// object changes the preference key built from it.
template <class T> std::string TextForm(const engine::Ref<T>& spot) {
    if (!spot) return "";
    return spot->gameObject().name() + " (" + spot->TypeName() + ")";
}
// The manager whose callback currently serves the "paths" section; only that one may remove it.
PathManager* reporter = nullptr;
}  // namespace

// The size counts null entries too. Adding or removing a path gives a new key, and a group opened
// under the old key then reads as closed.
std::string PathUnlock::Key() const {
    return PreferenceKeys::PathUnlocked(static_cast<int>(paths.size()), TextForm(onThisTilePurchase),
                                        TextForm(onThisEnclosurePurchase));
}

int PathUnlock::PathState() const { return engine::Preferences::GetInt(Key(), 0); }

void PathUnlock::SavePathUnlock() const {
    engine::Preferences::SetInt(Key(), 1);
    engine::Preferences::Save();
}

void PathUnlock::ShowPaths(bool show) const {
    for (auto& p : paths)
        if (p) p->gameObject().SetActive(show);
}

// One event shared by all managers, created on first use, so listeners may subscribe before a
// manager exists.
engine::Event<>& PathManager::OnPathPurchase() {
    static engine::Event<> event;
    return event;
}

// A world torn down without lifecycle calls must not leave the handlers or the dump section behind.
PathManager::~PathManager() { OnDestroy(); }

void PathManager::Awake() {
    for (const PathUnlock& group : pathUnlocks) group.ShowPaths(group.PathState() != 0);
    reporter = this;
    engine::StateReport::Set("paths", [this] { return Report(); });
}

void PathManager::OnDestroy() {
    Unsubscribe();
    // If a newer manager has taken over the section, it must survive the destruction of this one.
    // A second call, from the destructor, also ends here.
    if (reporter != this) return;
    reporter = nullptr;
    engine::StateReport::Remove("paths");
}

void PathManager::OnEnable() {
    // The flag keeps repeated enabling from adding the handlers twice, which would open a group
    // twice per purchase.
    if (subscribed_) return;
    subscribed_ = true;
    TilePurchase::OnPurchase.Add(this, &PathManager::OnTile);
    EnclosurePurchase::OnPurchase.Add(this, &PathManager::OnEnclosure);
}

void PathManager::OnDisable() { Unsubscribe(); }

void PathManager::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    TilePurchase::OnPurchase.Remove(this, &PathManager::OnTile);
    EnclosurePurchase::OnPurchase.Remove(this, &PathManager::OnEnclosure);
}

// The flag is stored before the event is raised, so a listener that asks for PathState already
// gets 1.
void PathManager::Open(const PathUnlock& group) {
    group.SavePathUnlock();
    group.ShowPaths(true);
    OnPathPurchase().Invoke();
}

void PathManager::OnTile(TilePurchase* p) {
    // There is no early exit: one purchase may open several groups, each raising its own event.
    // The null test matters because an unset reference would otherwise equal a null p.
    for (const PathUnlock& group : pathUnlocks)
        if (p && group.onThisTilePurchase.Get() == p) Open(group);
}

void PathManager::OnEnclosure(EnclosurePurchase* p) {
    for (const PathUnlock& group : pathUnlocks)
        if (p && group.onThisEnclosurePurchase.Get() == p) Open(group);
}

nlohmann::json PathManager::Report() const {
    nlohmann::json list = nlohmann::json::array();
    for (const PathUnlock& group : pathUnlocks) list.push_back({{"key", group.Key()}, {"open", group.PathState() != 0}});
    return list;
}

}  // namespace game
