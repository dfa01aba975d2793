#pragma once
// ICage: an enclosure as the dinosaurs living in it see it. The park's
// Enclosure implements it; the dinosaurs' folder comes before the park's and
// never names its classes.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class ICage {
public:
    virtual ~ICage() = default;

    // The most dinosaurs a cage counts: far beyond any park, and far enough
    // below the integer's limit that a landing can always add one.
    static constexpr int MaxCatchedDinosaurCount = 1000000;

    // The enclosure's component (what a dinosaur stores as its caged enclosure).
    virtual engine::Component& CageComponent() = 0;
    // The landing point at the enclosure's centre.
    virtual engine::Transform* GoToPoint() const = 0;
    // How far from the landing point its dinosaurs stroll.
    virtual float WanderRadius() const = 0;
    // Its feeder holds at least one piece of meat.
    virtual bool HasFood() const = 0;
    virtual int CatchedDinosaurCount() const = 0;
    virtual void SetCatchedDinosaurCount(int count) = 0;
    // How many of its dinosaurs are shown; the rest count but stay hidden.
    virtual int VisuallyShownDinoCount() const = 0;
    // Tests one level-up after a landing.
    virtual void CheckLevel() = 0;

    // The cage behind a stored caged-enclosure component, or null.
    static ICage* Of(engine::Component* component) { return dynamic_cast<ICage*>(component); }
};

}  // namespace game
