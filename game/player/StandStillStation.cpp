#include "game/player/StandStillStation.h"

#include <glm/glm.hpp>

namespace game {

void StandStillStation::SetSelecting(bool on) {
    if (circleAnimator) circleAnimator->SetBool("Selecting", on);
}

void StandStillStation::RingEnter() {
    SetSelecting(true);
    canOpen = true;
}

void StandStillStation::RingStay(float deltaTime, bool keeperMoving) {
    if (keeperMoving) return;
    timer += deltaTime;
    if (circleAnimator) {
        // The fill is scaled by the clips playing, so a ring whose state
        // blends several clips still reaches its end at full time.
        const float clips = static_cast<float>(circleAnimator->GetCurrentAnimatorClipInfoCount(0));
        const float fill = timeToOpenUI > 0.0f ? timer / timeToOpenUI : 1.0f;
        const float now = circleAnimator->GetFloat("timer");
        circleAnimator->SetFloat("timer", glm::mix(now, fill * clips, deltaTime * 3.0f));
    }
    if (timer >= timeToOpenUI && !IsPanelOpen() && canOpen) {
        canOpen = false;
        SetSelecting(false);
        OpenUI();
    }
}

void StandStillStation::RingExit() {
    SetSelecting(false);
    timer = 0.0f;
    if (circleAnimator) circleAnimator->SetFloat("timer", 0.0f);
    CloseUI();
}

}  // namespace game
