/*
 * Turns the start of the level and later bake requests into delayed mesh rebuilds. Start and
 * BakeAgain both launch the Rebuild routine, which waits, bakes and stores the counts that Report
 * returns. Awake publishes the instance and its report, and OnDestroy withdraws them.
 */
#include "game/world/NavmeshBaker.h"

#include "engine/base/StateReport.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/World.h"
#include "game/park/NavmeshBakeRequest.h"

namespace game {

NavmeshBaker* NavmeshBaker::baker = nullptr;

void NavmeshBaker::Awake() {
    baker = this;
    surfaces.clear();
    for (auto* s : GetComponentsInChildren<engine::NavMeshSurface>(true)) surfaces.emplace_back(s);
    if (!exampleSurface && !surfaces.empty()) exampleSurface = surfaces.front();
    engine::StateReport::Set("navmesh", [this] { return Report(); });
}

void NavmeshBaker::OnDestroy() {
    Unsubscribe();
    // A later Awake may have taken over the pointer and the report, and those must survive this
    // one's end. The check also makes the destructor's second call harmless.
    if (baker != this) return;
    baker = nullptr;
    engine::StateReport::Remove("navmesh");
}

void NavmeshBaker::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    NavmeshBakeRequest::OnRequested().Add(this, &NavmeshBaker::BakeAgain);
}

void NavmeshBaker::OnDisable() { Unsubscribe(); }

void NavmeshBaker::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    NavmeshBakeRequest::OnRequested().Remove(this, &NavmeshBaker::BakeAgain);
}

void NavmeshBaker::Start() { StartRoutine(Rebuild(BakeDelay)); }

void NavmeshBaker::BakeAgain() { StartRoutine(Rebuild(BakeDelay)); }

// Requests are not merged: two within the delay start two routines.
engine::Routine NavmeshBaker::Rebuild(float wait) {
    co_await engine::Wait(wait);
    if (exampleSurface)
        exampleSurface->BuildNavMesh();
    else if (auto* nav = world().FindSystem<engine::NavigationSystem>())
        nav->Rebuild();  // surfaces elsewhere in the level
    ++bakes_;
    if (auto* nav = world().FindSystem<engine::NavigationSystem>()) lastTiles_ = nav->lastRebuiltTiles();
}

nlohmann::json NavmeshBaker::Report() const { return {{"bakes", bakes_}, {"lastRebuiltTiles", lastTiles_}}; }

}  // namespace game
