/*
 * Finds a graphic's rectangle, canvas and faded colour anew on each call, so a change in the
 * hierarchy or its groups shows without any notice being sent.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* r = rectTransform();
    return r ? r->canvas() : nullptr;
}

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color;
    c.a *= CanvasGroup::Of(gameObject()).alpha;
    return c;
}

}  // namespace engine
