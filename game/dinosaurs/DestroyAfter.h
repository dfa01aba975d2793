#pragma once
// DestroyAfter: removes its object a while after it first runs; short-lived
// effects (a burst of hearts) clean up after themselves with it.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class DestroyAfter : public engine::Component {
public:
    float lifetime = 1.0f;  // seconds, authored

    void Start() override;
    std::string TypeName() const override { return "DestroyAfter"; }
};

}  // namespace game
