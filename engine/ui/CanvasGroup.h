#pragma once
// CanvasGroup: fades, locks or hides from the pointer a whole branch of the
// interface. Groups multiply down the hierarchy until one ignores its parents.
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the active groups on the object and above it add up to.
    static State Of(const GameObject& object);
};

}  // namespace engine
