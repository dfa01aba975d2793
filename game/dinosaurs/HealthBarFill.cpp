/*
 * Transfers the animator's fill and finished flag to the image, and does nothing unless both
 * references are set.
 */
#include "game/dinosaurs/HealthBarFill.h"

#include <algorithm>

namespace game {

void HealthBarFill::LateUpdate() {
    if (!animator || !fill) return;
    // DinosaurUI multiplies the fill by the clip count, so values above 1 can arrive; they show as
    // a full bar.
    fill->SetFillAmount(std::clamp(animator->GetFloat("time"), 0.0f, 1.0f));
    fill->color = animator->GetBool("isFinished") ? finishedColor : fillColor;
}

}  // namespace game
