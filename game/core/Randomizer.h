#pragma once
// Randomizer: a uniform pick among authored dinosaur templates.
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"

namespace game {

class Randomizer : public engine::Component {
public:
    std::vector<engine::TemplateRef> dinos;  // authored

    // Null (with an error logged) when the list is empty.
    const engine::GameObject* GetRandomDino() const;
};

}  // namespace game
