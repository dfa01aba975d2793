/*
 * Makes Arrow known to the content layer: its authored fields first, then three methods that can
 * be called by name. SetTargetTutorial is registered with its own conversion, which turns the
 * bound object into the Transform the method takes.
 */
#include "game/dinosaurs/ArrowContent.h"

#include <stdexcept>
#include <string>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/dinosaurs/Arrow.h"

namespace game {

void RegisterArrowContent(engine::ComponentRegistry& registry) {
    // A second call ends here, before the fields and methods are registered again.
    if (registry.Find("Arrow")) return;
    registry.Component<Arrow>("Arrow")
        .Field("arrowAbove", &Arrow::arrowAbove)
        .Field("enclosurePurchase", &Arrow::enclosurePurchase)
        .Field("isOnTutorial", &Arrow::isOnTutorial);

    using engine::MethodRegistry;
    // The call may be aimed at the Arrow itself or at the GameObject that carries it; anything
    // else throws.
    auto arrow = [](engine::Object& target) -> Arrow& {
        if (auto* a = dynamic_cast<Arrow*>(&target)) return *a;
        if (auto* o = dynamic_cast<engine::GameObject*>(&target))
            if (auto* a = o->GetComponent<Arrow>()) return *a;
        throw std::invalid_argument(target.DisplayName() + " has no Arrow");
    };
    engine::BindMethod<Arrow>("Arrow.GetBackToNormal", &Arrow::GetBackToNormal);
    engine::BindMethod<Arrow>("Arrow.EnableDisableArrowModel", &Arrow::EnableDisableArrowModel);
    MethodRegistry::Register("Arrow.SetTargetTutorial", MethodRegistry::ArgKind::Object,
                             [arrow](engine::Object& t, const engine::BindingArg& a) {
                                 engine::Object* o = std::get<engine::Ref<engine::Object>>(a).Get();
                                 // Stays null when o is null or neither a GameObject nor a
                                 // Component, which leaves the Arrow without a target and hides
                                 // its model.
                                 engine::Transform* target = nullptr;
                                 if (auto* g = dynamic_cast<engine::GameObject*>(o)) target = &g->transform();
                                 if (auto* c = dynamic_cast<engine::Component*>(o)) target = &c->transform();
                                 arrow(t).SetTargetTutorial(target);
                             });
}

}  // namespace game
