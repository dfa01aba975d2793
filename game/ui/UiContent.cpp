#include "game/ui/UiContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/LivePreviewInStart.h"
#include "game/ui/LivePreviewManager.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/TextureHandler.h"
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
        .Field("passiveIncomePopUp", &UIManager::passiveIncomePopUp)
        .Field("worldMapUI", &UIManager::worldMapUI)
        .Field("discoverPanel", &UIManager::discoverPanel)
        .Field("specialDinoSpawnPanel", &UIManager::specialDinoSpawnPanel);
    registry.Component<PauseMenu>("PauseMenu")
        .Field("pauseButton", &PauseMenu::pauseButton)
        .Field("pausePanel", &PauseMenu::pausePanel)
        .Field("resumeButton", &PauseMenu::resumeButton);
    registry.Component<TutorialMoney>("TutorialMoney");
    registry.Component<LivePreviewManager>("LivePreviewManager")
        .Field("DummyTexture", &LivePreviewManager::DummyTexture)
        .Field("GOPreview", &LivePreviewManager::GOPreview)
        .Field("TRPreview", &LivePreviewManager::TRPreview)
        .Field("TargetLayer", &LivePreviewManager::TargetLayer, engine::ValueRange::Mask())
        .Field("targetImage", &LivePreviewManager::targetImage);
    registry.Component<LivePreviewInStart>("LivePreviewInStart")
        .Field("GOPreviewObject", &LivePreviewInStart::GOPreviewObject)
        .Field("Image", &LivePreviewInStart::Image);
    registry.Component<TextureHandler>("TextureHandler")
        .Field("textureRenderer", &TextureHandler::textureRenderer)
        .Field("newMat", &TextureHandler::newMat)
        .Field("oldMat", &TextureHandler::oldMat);
}

}  // namespace game
