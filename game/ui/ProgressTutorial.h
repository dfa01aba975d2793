#pragma once
// ProgressTutorial: a milestone reached once in the game's lifetime. The
// first Progress(key) runs the bindings and stores the key as 1 (flushed at
// once); later calls with that key do nothing. A TutorialAutoUnlock with the
// same key re-applies the milestone's effect on later starts.
#include <string>

#include "engine/content/Binding.h"
#include "engine/scene/Component.h"

namespace game {

class ProgressTutorial : public engine::Component {
public:
    engine::CallbackList action;  // authored

    void Progress(const std::string& key);
    std::string TypeName() const override { return "ProgressTutorial"; }
};

}  // namespace game
