/*
 * Shows the marker quad and drives its animator through start and end triggers.
 */
#include "game/player/FocusPoint.h"

namespace game {

void FocusPoint::StartAnimation() {
    if (quad) quad->SetActive(true);
    if (anim) anim->SetTrigger("FocusStart");
}

void FocusPoint::StopAnimation() {
    if (anim) anim->SetTrigger("FocusEnd");
}

}  // namespace game
