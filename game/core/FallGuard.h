#pragma once
// FallGuard: keeps a body in the level. Any body may carry one (the keeper,
// dinosaurs, visitors, workers). Once per physics step it checks the body's
// height; below the level's kill height (LevelBounds, or the default where a
// level has none) the body is put back at the level's start position and a
// warning line says so. A character controller is switched off for the move
// so it starts afresh, without the speed of its fall; a navigation agent is
// warped onto the mesh there.
//
// Cost: one height comparison per physics step while nothing falls.
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

class FallGuard : public engine::Component {
public:
    // How high above the level's start position the body is put (authored).
    float heightAboveStart = 1.0f;

    // Times this body has been put back since it was created.
    int rescues = 0;

    // The kill height in force now.
    static float KillHeight();

    void FixedUpdate() override;
    std::string TypeName() const override { return "FallGuard"; }

private:
    bool StartPosition(glm::vec3& out);
    void PutBack(const glm::vec3& at);
};

}  // namespace game
