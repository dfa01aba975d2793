#pragma once
// TutorialArea: a trigger volume on the ground that runs its bindings each
// time the keeper (tag "Player") walks in, for tutorial steps that wait for
// the keeper to reach a place (the wild, a station's ring).
#include <string>

#include "engine/content/Binding.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class TutorialArea : public engine::Component {
public:
    engine::CallbackList onEnter;  // authored

    void OnTriggerEnter(engine::Collider& other) override {
        if (other.gameObject().CompareTag("Player")) onEnter.Invoke();
    }
    std::string TypeName() const override { return "TutorialArea"; }
};

}  // namespace game
