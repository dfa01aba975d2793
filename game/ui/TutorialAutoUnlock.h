#pragma once
// TutorialAutoUnlock: puts back, on every start after a milestone, what the
// milestone switched on: when created, runs its bindings if the preference
// `key` is 1.
#include <string>

#include "engine/content/Binding.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Component.h"

namespace game {

class TutorialAutoUnlock : public engine::Component {
public:
    std::string key;              // authored
    engine::CallbackList action;  // authored

    void Awake() override {
        if (!key.empty() && engine::Preferences::GetInt(key, 0) == 1) action.Invoke();
    }
    std::string TypeName() const override { return "TutorialAutoUnlock"; }
};

}  // namespace game
