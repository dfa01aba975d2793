/*
 * Walks from an object up through its parents and combines the enabled groups it meets: alphas
 * multiply, and a single false in either flag wins.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Of(const GameObject& object) {
    State s;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the object's whole list, so groups beside the ignoring one still count.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
