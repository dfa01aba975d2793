/*
 * Each physics step compares the body's height with the kill height, and only a body below it is
 * given a start position and moved. That position comes from the level owning the enabled bounds,
 * or else from the level manager's current level. When neither yields one, the body stays where it
 * is and no rescue is counted.
 */
#include "game/core/FallGuard.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Level.h"
#include "game/core/LevelBounds.h"
#include "game/core/LevelManager.h"

namespace game {

float FallGuard::KillHeight() {
    const LevelBounds* bounds = LevelBounds::Current();
    return bounds ? bounds->killHeight : LevelBounds::DefaultKillHeight;
}

void FallGuard::FixedUpdate() {
    const float height = transform().position().y;
    const float kill = KillHeight();
    // Written as a negation so that a height that is not a number also returns here.
    if (!(height < kill)) return;
    glm::vec3 start;
    // Without a level there is nowhere to go back to; the world map has no ground to fall off.
    if (!StartPosition(start)) return;
    ++rescues;
    engine::Log::Warning(fmt::format("{} fell out of the level (height {:.1f}, below {:g}); put back at the start position",
                                     gameObject().name(), height, kill),
                         &gameObject());
    PutBack(start + glm::vec3(0.0f, heightAboveStart, 0.0f));
}

bool FallGuard::StartPosition(glm::vec3& out) {
    const Level* level = nullptr;
    // The bounds' own level comes first, so the kill height and the start position belong to the
    // same level.
    if (const LevelBounds* bounds = LevelBounds::Current()) level = bounds->OwnLevel();
    if (!level) {
        // Only after a fall, so the search costs nothing while everyone stands.
        if (auto* levels = world().FindObjectOfType<LevelManager>(); levels && levels->CurrentLevel())
            level = levels->CurrentLevel()->GetComponent<Level>();
    }
    if (!level || !level->levelStartPos) return false;
    // Written only on success; on a false return the caller's vector is untouched and must not be
    // used.
    out = level->levelStartPos->transform().position();
    return true;
}

void FallGuard::PutBack(const glm::vec3& at) {
    // A successful warp has already moved the body. With no active agent, or when the warp fails,
    // the transform is set directly below.
    if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->Warp(at))
        return;
    auto* controller = GetComponent<engine::CharacterController>();
    // Remembered so that a controller that was already off is not switched on by the rescue.
    const bool wasOn = controller && controller->enabled();
    if (wasOn) controller->SetEnabled(false);
    transform().SetPosition(at);
    if (wasOn) controller->SetEnabled(true);
}

}  // namespace game
