#pragma once
// AIOnScreenHelper: on a dinosaur's visible model. While no camera sees the
// model, the brain rests (no state updates, no alarm; the agent finishes the
// walk it has). Followers and dinosaurs jumping into an enclosure keep theirs.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class DinosaurBrain;

class AIOnScreenHelper : public engine::Component {
public:
    engine::Ref<DinosaurBrain> brain;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    bool HearsVisibility() const override { return true; }
    std::string TypeName() const override { return "AIOnScreenHelper"; }

private:
    DinosaurBrain* Brain();
};

}  // namespace game
