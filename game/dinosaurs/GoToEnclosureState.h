#pragma once
// GoToEnclosureState: a follower handed to an enclosure walks up to the
// keeper, waits its turn, grows to its in-enclosure size and jumps in an arc
// over the fence to a spot near the enclosure's landing point. On landing it
// counts as caught there; beyond the enclosure's shown count it is hidden and
// its brain switched off, otherwise it starts strolling (or sleeps, once the
// tutorial is over, when the enclosure has no food). Every landing lets the
// enclosure test its level.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class GoToEnclosureState : public IState {
public:
    static constexpr float JumpTime = 1.0f;
    static constexpr float JumpHeight = 3.0f;
    static constexpr float LandingSpread = 3.5f;  // radius around the landing point
    static constexpr float AgentRadius = 0.1f;

    GoToEnclosureState(DinosaurBrain& owner, engine::Component* enclosure, bool shouldWait, float count);

    void Enter() override;
    void Execute() override;
    void Exit() override;
    const char* Name() const override { return "GoToEnclosureState"; }
    // A dinosaur on its way in must land even while the camera looks away.
    bool RunsOffScreen() const override { return true; }

    DinosaurBrain& owner;
    engine::Ref<engine::Component> enclosure;
    engine::Ref<engine::Transform> target;  // the keeper
    glm::vec2 randPos{0.0f};
    glm::vec3 toPosition{0.0f};
    bool shouldWait = false;
    float count = 0.0f;
    bool jumping = false;

private:
    void JumpToCage(bool shouldWait, float count);
};

// The landing of a dinosaur jumped into `enclosure` (run when its jump ends,
// even if the brain was switched off meanwhile).
void LandInEnclosure(DinosaurBrain& brain, engine::Component* enclosure);

}  // namespace game
