#include "game/world/WorldMapButtonUI.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/core/Constants.h"

namespace game {

void WorldMapButtonUI::Awake() {
    button = GetComponent<engine::Button>();
    if (!button || engine::Preferences::GetInt(Constants::IsHomePageTutorialFinished, 0) != 0) return;
    engine::Ref<WorldMapButtonUI> self(this);
    listener_ = button->AddListener([self] {
        if (self) self->TutorialAction();
    });
    listening_ = true;
}

void WorldMapButtonUI::OnDestroy() {
    if (listening_ && button) button->RemoveListener(listener_);
    listening_ = false;
}

void WorldMapButtonUI::TutorialAction() { onTutorialAction.Invoke(); }

}  // namespace game
