/*
 * Passes trigger contacts of colliders tagged "Player" on to the station that Station() returns,
 * adding the frame time and whether the keeper moves while contact lasts.
 */
#include "game/player/StandStillRing.h"

#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/player/PlayerMove.h"

namespace game {

void StandStillRing::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* s = Station()) s->RingEnter();
}

void StandStillRing::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* s = Station();
    if (!s) return;
    // Without a PlayerMove instance the keeper counts as standing still.
    const PlayerMove* move = PlayerMove::Instance();
    s->RingStay(engine::Time::deltaTime(), move && move->isMoving);
}

void StandStillRing::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* s = Station()) s->RingExit();
}

}  // namespace game
