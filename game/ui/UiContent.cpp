#include "game/ui/UiContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/LivePreviewManager.h"
#include "game/ui/TutorialMoney.h"
#include "game/ui/UIManager.h"

namespace game {

void RegisterUiContent(engine::ComponentRegistry& registry) {
    if (registry.Find("UIManager")) return;
    registry.Component<UIManager>("UIManager")
        .Field("mainMenuPanel", &UIManager::mainMenuPanel)
        .Field("coinsText", &UIManager::coinsText)
        .Field("followerText", &UIManager::followerText)
        .Field("enclosureLevelUpPanel", &UIManager::enclosureLevelUpPanel)
        .Field("coinToSpawn", &UIManager::coinToSpawn)
        .Field("coinContainer", &UIManager::coinContainer)
        .Field("passiveIncomeText", &UIManager::passiveIncomeText)
        .Field("passiveIncomePopUp", &UIManager::passiveIncomePopUp);
    registry.Component<TutorialMoney>("TutorialMoney");
    registry.Component<LivePreviewManager>("LivePreviewManager")
        .Field("DummyTexture", &LivePreviewManager::DummyTexture)
        .Field("GOPreview", &LivePreviewManager::GOPreview)
        .Field("TRPreview", &LivePreviewManager::TRPreview)
        .Field("TargetLayer", &LivePreviewManager::TargetLayer)
        .Field("targetImage", &LivePreviewManager::targetImage);
}

}  // namespace game
