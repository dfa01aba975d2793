#pragma once
// AutoFollow: hangs this object under another one found by name, at an
// offset. The other object may be created a little later (a level being
// placed), so the search is retried a few times.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace game {

class AutoFollow : public engine::Component {
public:
    // Authored.
    std::string objectName;
    glm::vec3 followOffset{0.0f};
    int maxRetryCount = 0;

    engine::Ref<engine::GameObject> target;

    void StartFollow();
    std::string TypeName() const override { return "AutoFollow"; }

    static constexpr double RetryInterval = 0.1;

private:
    engine::Routine Attach();
};

}  // namespace game
