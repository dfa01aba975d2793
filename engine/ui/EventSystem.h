#pragma once
// EventSystem: routes pointer input to the interface of a world. The desktop
// and the headless driver feed it presses, moves and releases in screen
// pixels (origin bottom left); each goes to the topmost raycast target under
// the point and from there to the nearest object, itself or above, that
// handles that kind of event:
//   down  - IPointerDownHandler (that object, or else the nearest click
//           handler, becomes the press target);
//   move  - while pressed, IDragHandler of the object found at the press;
//   up    - IPointerUpHandler of the press target, then IPointerClickHandler
//           when the release finds the same object as the press.
// Every active component of the chosen object that implements the handler
// hears the event.
#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world);
    // The current world's event system (made on first use); null without a world.
    static EventSystem* current();

    void Add(Canvas& c);
    void Remove(Canvas& c);
    uint64_t NextEnableOrder() { return ++enableCounter_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Raycast targets under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screen);
    GameObject* RaycastTop(glm::vec2 screen);
    bool IsPointerOverUi(glm::vec2 screen) { return RaycastTop(screen) != nullptr; }

    void PointerDown(int pointerId, glm::vec2 screen);
    void PointerMove(int pointerId, glm::vec2 screen);
    void PointerUp(int pointerId, glm::vec2 screen);
    bool IsPressed(int pointerId) const { return pointers_.count(pointerId) != 0; }
    const PointerEventData* Pointer(int pointerId) const;

    // A press and release at the element's screen centre. True when the
    // topmost target there is the element or lies inside it.
    bool Tap(const RectTransform& element, int pointerId = 0);

    void UpdateLayouts();
    void Render() override { UpdateLayouts(); }

private:
    std::vector<Canvas*> RootCanvasesTopFirst() const;

    std::vector<Canvas*> canvases_;
    std::map<int, PointerEventData> pointers_;
    uint64_t enableCounter_ = 0;
};

}  // namespace engine
