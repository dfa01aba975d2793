#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class H> bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

template <class H> GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

template <class H, class Fn> void Send(GameObject* o, Fn&& fn) {
    if (!o) return;
    // A handler may add components or switch them off; take the list first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->components()) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        // Checked just before the call, as an earlier handler in this loop may have removed or
        // disabled the component.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) fn(*h);
    }
}

// Draw order: parents before children, earlier siblings before later ones.
void CollectHits(GameObject& o, Canvas& canvas, glm::vec2 screen, std::vector<RaycastResult>& out) {
    if (!o.activeInHierarchy()) return;
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
        const RectTransform* r = g->rectTransform();
        // Group state is gathered up the hierarchy, so one group with blocksRaycasts off takes out
        // its branch, except below a group that ignores its parents.
        if (!r || !CanvasGroup::Of(o).blocksRaycasts || !r->ContainsScreenPoint(screen)) continue;
        out.push_back({&o, g, &canvas});
    }
    // Children are searched even when the parent misses the point, so a child that sticks out of
    // its parent can still be hit.
    for (size_t i = 0; i < o.childCount(); ++i) CollectHits(*o.GetChild(i), canvas, screen, out);
}

}  // namespace

EventSystem::EventSystem(World&) {}

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::Add(Canvas& c) {
    // A canvas added twice keeps one entry and is laid out and hit-tested once.
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void EventSystem::Remove(Canvas& c) { std::erase(canvases_, &c); }

void EventSystem::UpdateLayouts() {
    // Runs over a copy, so the loop stays valid if a layout adds or removes canvases.
    for (Canvas* c : std::vector<Canvas*>(canvases_)) c->UpdateLayout();
}

std::vector<Canvas*> EventSystem::RootCanvasesTopFirst() const {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because CollectHits reaches them through their root; listing
    // them too would report their graphics twice.
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->enableOrder() > b->enableOrder();
    });
    return roots;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) {
    UpdateLayouts();
    std::vector<RaycastResult> all;
    for (Canvas* c : RootCanvasesTopFirst()) {
        if (c->renderMode == RenderMode::WorldSpace && !c->eventCamera()) continue;
        std::vector<RaycastResult> hits;
        CollectHits(c->gameObject(), *c, screen, hits);
        all.insert(all.end(), hits.rbegin(), hits.rend());  // drawn last is on top
    }
    // The floating joystick's area covers the screen so a touch anywhere can
    // steer, but it lies beneath the panels in the world: a world-space
    // element that answers the pointer under the same touch (a panel's button)
    // takes it first. Elements that answer nothing (labels) still let the
    // touch through to the stick.
    auto stick = std::find_if(all.begin(), all.end(),
                              [](const RaycastResult& r) { return r.gameObject->GetComponent<FloatingJoystick>(); });
    if (stick != all.end()) {
        auto answers = std::find_if(stick + 1, all.end(), [](const RaycastResult& r) {
            return r.canvas->renderMode == RenderMode::WorldSpace &&
                   (FindHandler<IPointerDownHandler>(r.gameObject) || FindHandler<IPointerClickHandler>(r.gameObject) ||
                    FindHandler<IDragHandler>(r.gameObject));
        });
        if (answers != all.end()) std::rotate(stick, answers, answers + 1);
    }
    return all;
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::PointerDown(int pointerId, glm::vec2 screen) {
    // The old press is ended first, so its target hears the release before the record is replaced.
    if (IsPressed(pointerId)) PointerUp(pointerId, screen);  // a lost release
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = e.pressPosition = screen;
    GameObject* hit = RaycastTop(screen);
    e.hovered = hit;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that handles clicks but not presses still becomes the press target, so PointerUp
    // can match it; it is sent no down event.
    e.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
    e.pointerDrag = FindHandler<IDragHandler>(hit);
    // Stored before the handlers run, so one that asks IsPressed or Pointer sees this press.
    pointers_[pointerId] = e;
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;  // hovering does nothing here
    PointerEventData& e = it->second;
    e.delta = screen - e.position;
    e.position = screen;
    e.hovered = RaycastTop(screen);
    // Handlers get a copy, since one that releases this pointer would erase the map entry that e
    // refers to.
    const PointerEventData copy = e;
    Send<IDragHandler>(copy.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(copy); });
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData e = it->second;
    // Erased before the handlers run, so a new press of the same pointer made by one of them is
    // kept.
    pointers_.erase(it);
    e.delta = screen - e.position;
    e.position = screen;
    GameObject* hit = RaycastTop(screen);
    e.hovered = hit;
    GameObject* press = e.pointerPress.Get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click handler is looked up afresh from the release point, so sliding from a button's
    // label to its icon still clicks when neither handles clicks itself.
    if (press && FindHandler<IPointerClickHandler>(hit) == press)
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

bool EventSystem::Tap(const RectTransform& element, int pointerId) {
    const glm::vec2 at = element.ScreenCenter();
    // Taken before the press, because the handlers may hide or move the element and change what
    // lies under the point.
    GameObject* hit = RaycastTop(at);
    PointerDown(pointerId, at);
    PointerUp(pointerId, at);
    return hit && (hit == &element.gameObject() || hit->transform().IsChildOf(&element.transform()));
}

}  // namespace engine
