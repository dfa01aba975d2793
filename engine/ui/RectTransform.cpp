/*
 * Computes an element's rectangle from its parent's, writes its position into the Transform, and
 * maps screen points onto the element's plane. Sizes are worked out on demand up the parent chain,
 * while Apply writes positions down it. written_ holds the position Apply last stored, so a
 * different current one reveals an outside move, which is added to anchoredPosition_ before the
 * layout is written again. Without a parent rectangle, Apply leaves the element's own Transform
 * alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* c = GetComponentInParent<Canvas>(true);
    return c ? c->rootCanvas() : nullptr;
}

Rect RectTransform::rect() const {
    glm::vec2 size = sizeDelta_;
    // A parent 400 wide with anchors 0 and 1 and a sizeDelta of -20 gives 380; equal anchors add
    // nothing, so sizeDelta is then the size itself.
    if (const RectTransform* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    const Rect pr = p->rect();
    // With a parent running from -200 to 200, anchors 0 and 0.5 and pivot 0.5, the mix is 0.25 and
    // the reference lies at -100.
    return pr.min() + pr.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::TakeUpTransformMove() const {
    // Before the first write there is nothing to compare with, and the Transform's starting
    // position must not pass for a move.
    if (!hasWritten_ || !DrivesTransform()) return;
    const glm::vec2 now(transform().localPosition());
    if (now != written_) {
        anchoredPosition_ += now - written_;
        written_ = now;
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!DrivesTransform()) return glm::vec2(transform().localPosition());
    TakeUpTransformMove();
    return anchoredPosition_;
}

void RectTransform::Apply() {
    if (DrivesTransform()) {
        // Must come before the write below, or an outside move would be overwritten and lost.
        TakeUpTransformMove();
        const glm::vec2 p = AnchorReference() + anchoredPosition_;
        const glm::vec3 local = transform().localPosition();
        transform().SetLocalPosition({p.x, p.y, local.z});
        written_ = p;
        hasWritten_ = true;
    }
    // Runs for a canvas root too, since the children depend on its size. A child without a
    // RectTransform ends the descent on its branch.
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (auto* child = transform().GetChild(i)->gameObject().GetComponent<RectTransform>()) child->Apply();
}

void RectTransform::Set(glm::vec2& field, glm::vec2 value) {
    TakeUpTransformMove();  // a pending move of the Transform is kept
    field = value;
    Apply();
}

void RectTransform::SetAnchorMin(glm::vec2 v) { Set(anchorMin_, v); }
void RectTransform::SetAnchorMax(glm::vec2 v) { Set(anchorMax_, v); }
void RectTransform::SetPivot(glm::vec2 v) { Set(pivot_, v); }
void RectTransform::SetSizeDelta(glm::vec2 v) { Set(sizeDelta_, v); }
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Stored directly, so the layout runs once with both anchors in place.
    anchorMin_ = min;
    Set(anchorMax_, max);
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (!DrivesTransform()) {
        const glm::vec3 local = transform().localPosition();
        transform().SetLocalPosition({v.x, v.y, local.z});
        return;
    }
    anchoredPosition_ = v;
    hasWritten_ = false;  // nothing to take up: the new value wins
    Apply();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    glm::vec2 lo(0.0f), hi(0.0f);
    // The first corner seeds both bounds; starting from zero would stretch the rectangle to the
    // screen's origin.
    bool first = true;
    for (const glm::vec3& corner : GetWorldCorners()) {
        const glm::vec2 s = c ? glm::vec2(c->WorldToScreen(corner)) : glm::vec2(corner);
        lo = first ? s : glm::min(lo, s);
        hi = first ? s : glm::max(hi, s);
        first = false;
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenCenter() const { return ScreenRect().center(); }

bool RectTransform::ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const {
    Ray ray;
    const Canvas* c = canvas();
    bool forwardOnly = false;
    if (c) {
        ray = c->ScreenRay(screen);
        forwardOnly = c->renderMode == RenderMode::WorldSpace;
    } else {
        // Outside a canvas, world x and y are taken as screen pixels and the ray runs straight
        // along z.
        ray = {{screen, -1.0f}, {0.0f, 0.0f, 1.0f}};
    }
    const glm::vec3 normal = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float facing = glm::dot(ray.direction, normal);
    // The ray is nearly parallel to the plane, so there is no usable meeting point and the
    // division would blow up.
    if (std::abs(facing) < 1e-6f) return false;
    const float t = glm::dot(transform().position() - ray.origin, normal) / facing;
    // For a world-space canvas a plane behind the start of the ray is a miss; elsewhere a negative
    // t is accepted.
    if (forwardOnly && t < 0.0f) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    glm::vec3 world;
    if (!ScreenPointToWorldPoint(screen, world)) return false;
    local = glm::vec2(transform().InverseTransformPoint(world));
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
