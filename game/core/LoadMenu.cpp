/*
 * Runs the loading screen as one routine that waits, loads, and finally removes its own scene. The
 * game scene is added beside this one, so the routine survives to follow the load.
 */
#include "game/core/LoadMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace game {

void LoadMenu::Start() {
    if (progressBar) progressBar->SetFillAmount(0.0f);
    StartRoutine(Load());
}

engine::Routine LoadMenu::Load() {
    co_await engine::Wait(2.0);
    loading_ = world().LoadSceneAsync(gameScene, engine::LoadSceneMode::Additive);
    while (!loading_->isDone) {
        // Eased, so the bar glides even when the load jumps ahead in steps.
        if (progressBar) {
            const float fill = progressBar->fillAmount();
            // Covers a fifth of the gap each frame: towards 0.5 the bar goes 0, 0.1, 0.18.
            progressBar->SetFillAmount(fill + (loading_->progress - fill) * 0.2f);
        }
        co_await engine::NextFrame();
    }
    if (loading_->failed) {
        engine::Log::Error("Loading the scene " + gameScene + " failed: " + loading_->error, this);
        // Leaves the loading screen up, since no game scene is there to replace it.
        co_return;
    }
    co_await engine::Wait(1.5);
    if (engine::Scene* own = gameObject().scene()) world().UnloadSceneAsync(*own);
}

}  // namespace game
