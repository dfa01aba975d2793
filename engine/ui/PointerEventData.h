#pragma once
// PointerEventData: one pointer's press, drag or release, and the handler
// interfaces components implement to receive them. Pointer 0 is the primary
// pointer (the first finger, the left mouse button); others are secondary.
#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
    Ref<GameObject> pointerPress;   // what took the press
    Ref<GameObject> pointerDrag;    // what takes the drags
    Ref<GameObject> hovered;        // the topmost target under the pointer, if any

    bool IsPrimary() const { return pointerId == 0; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
