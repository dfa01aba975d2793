#pragma once
// WorldMapButtonUI: a button that opens the world map (what it opens is
// authored on the button). Until the home page tutorial is over, a click also
// runs the tutorial's authored actions.
#include <string>

#include "engine/content/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace game {

class WorldMapButtonUI : public engine::Component {
public:
    engine::Ref<engine::Button> button;             // on the same object
    engine::CallbackList onTutorialAction;  // authored

    void TutorialAction();

    WorldMapButtonUI() = default;
    WorldMapButtonUI(const WorldMapButtonUI& other) : engine::Component(other), onTutorialAction(other.onTutorialAction) {}

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "WorldMapButtonUI"; }

private:
    engine::EventToken listener_{};
    bool listening_ = false;
};

}  // namespace game
