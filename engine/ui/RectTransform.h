#pragma once
// RectTransform: the rectangle of an interface element inside its parent's
// rectangle. Anchors (fractions of the parent's rectangle) give a reference
// region; sizeDelta is the size beyond that region, pivot the fraction of the
// own rectangle that sits at anchoredPosition from the anchors' reference
// point. Units are canvas units: pixels divided by the canvas's scale.
//
// The element's Transform follows: setting any of these moves the object
// (and re-lays out its children), and a move made to the Transform directly
// (a tween, a coin placed at a screen point) is taken up into
// anchoredPosition the next time it is read or the layout changes. The root
// of a canvas keeps its Transform: the canvas places it (screen overlay) or
// content does (world space).
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class ComponentRegistry;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Both anchors at once (a stretched panel: (0, 0) and (1, 1)).
    void SetAnchors(glm::vec2 min, glm::vec2 max);

    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    // World corners: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The smallest screen rectangle holding the element (pixels, origin bottom left).
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    // Where the screen point's line of sight meets the element's plane, in
    // the element's space / in the world. False when it misses the plane.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    bool ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The root canvas above this element (or on it); null outside a canvas.
    Canvas* canvas() const;
    RectTransform* parentRect() const;

    // Writes the layout into the Transform and lays out the children again.
    void Apply();

    void Awake() override { Apply(); }

private:
    friend void RegisterUiContent(ComponentRegistry& registry);
    bool DrivesTransform() const { return parentRect() != nullptr; }
    glm::vec2 AnchorReference() const;
    void TakeUpTransformMove() const;
    void Set(glm::vec2& field, glm::vec2 value);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 written_{0.0f};  // the local x, y last written to the Transform
    mutable bool hasWritten_ = false;
};

}  // namespace engine
