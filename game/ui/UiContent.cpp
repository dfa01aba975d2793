#include "game/ui/CounterBump.h"
#include "game/ui/UiContent.h"

#include <stdexcept>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/CinematicDetails.h"
#include "game/ui/CinematicManager.h"
#include "game/ui/CinematicWaypoint.h"
#include "game/ui/LocalNotificationManager.h"
#include "game/ui/OpeningCinematic.h"
#include "game/ui/PlaySpecialTutorialStep.h"
#include "game/ui/ProgressTutorial.h"
#include "game/ui/ScriptableEventListener.h"
#include "game/ui/TutorialArea.h"
#include "game/ui/TutorialAutoUnlock.h"
#include "game/ui/TutorialEvent.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/TutorialWaypoint.h"
#include "game/ui/LivePreviewInStart.h"
#include "game/ui/LivePreviewManager.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/TextureHandler.h"
#include "game/ui/TutorialMoney.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void RegisterTutorialContent(engine::ComponentRegistry& registry) {
    registry.Asset<TutorialEvent>("TutorialEvent");
    engine::BindMethod<TutorialEvent>("TutorialEvent.Invoke", &TutorialEvent::Invoke);
    registry.Enum<CinematicWaypointType>("CinematicWaypointType", {{"CameraInitial", 0},
                                                                   {"CameraFinal", 1},
                                                                   {"TargetInitial", 2},
                                                                   {"TargetFinal", 3}});
    registry.Asset<CinematicDetails>("CinematicDetails")
        .Field("duration", &CinematicDetails::duration, {0, 3600})  // seconds
        .Field("OrthoSizeInitial", &CinematicDetails::OrthoSizeInitial, {0.01, 10'000})
        .Field("OrthoSizeFinal", &CinematicDetails::OrthoSizeFinal, {0.01, 10'000})
        .Field("zoomCurve", &CinematicDetails::zoomCurve)
        .Field("cameraPosition", &CinematicDetails::cameraPosition)
        .Field("cameraXOffset", &CinematicDetails::cameraXOffset)
        .Field("cameraYOffset", &CinematicDetails::cameraYOffset)
        .Field("cameraZOffset", &CinematicDetails::cameraZOffset)
        .Field("targetPosition", &CinematicDetails::targetPosition)
        .Field("targetXOffset", &CinematicDetails::targetXOffset)
        .Field("targetYOffset", &CinematicDetails::targetYOffset)
        .Field("targetZOffset", &CinematicDetails::targetZOffset);
    registry.Asset<TutorialStep>("TutorialStep")
        .Field("isCinematic", &TutorialStep::isCinematic)
        .Field("cinematicDetails", &TutorialStep::cinematicDetails)
        .Field("onStart", &TutorialStep::onStart)
        .Field("onComplete", &TutorialStep::onComplete);
    registry.Component<CinematicWaypoint>("CinematicWaypoint")
        .Field("details", &CinematicWaypoint::details)
        .Field("waypointType", &CinematicWaypoint::waypointType);
    registry.Component<CinematicManager>("CinematicManager")
        .Field("cinematicCamera", &CinematicManager::cinematicCamera)
        .Field("target", &CinematicManager::target)
        .Field("mainCamera", &CinematicManager::mainCamera);
    registry.Component<OpeningCinematic>("OpeningCinematic")
        .Field("tutorialManager", &OpeningCinematic::tutorialManager)
        .Field("openingCinematicStep", &OpeningCinematic::openingCinematicStep);
    registry.Component<ScriptableEventListener>("ScriptableEventListener")
        .Field("myEvent", &ScriptableEventListener::myEvent)
        .Field("actions", &ScriptableEventListener::actions);
    registry.Component<TutorialManager>("TutorialManager")
        .Field("tutorialProgressKey", &TutorialManager::tutorialProgressKey)
        .Field("tutorialSteps", &TutorialManager::tutorialSteps)
        .Field("specialTutorials", &TutorialManager::specialTutorials)
        .Field("cinematicManager", &TutorialManager::cinematicManager)
        .Field("arrow", &TutorialManager::arrow)
        .Field("hintText", &TutorialManager::hintText);
    engine::BindMethod<TutorialManager>("TutorialManager.NextStep", &TutorialManager::NextStep);
    engine::BindMethod<TutorialManager>("TutorialManager.ProgressOnly", &TutorialManager::ProgressOnly);
    engine::BindMethod<TutorialManager>("TutorialManager.PauseTutorial", &TutorialManager::PauseTutorial);
    engine::BindMethod<TutorialManager>("TutorialManager.CompleteStep", &TutorialManager::CompleteStep);
    engine::BindMethod<TutorialManager>("TutorialManager.ReturnArrow", &TutorialManager::ReturnArrow);
    engine::BindMethod<TutorialManager, TutorialManager, void, int>("TutorialManager.ActivateSpecialStep",
                                                                    &TutorialManager::ActivateSpecialStep);
    engine::BindMethod<TutorialManager, TutorialManager, void, int>("TutorialManager.CompleteSpecialStep",
                                                                    &TutorialManager::CompleteSpecialStep);
    registry.Component<TutorialWaypoint>("TutorialWaypoint").Field("tutorialStep", &TutorialWaypoint::tutorialStep);
    registry.Component<TutorialAutoUnlock>("TutorialAutoUnlock")
        .Field("key", &TutorialAutoUnlock::key)
        .Field("action", &TutorialAutoUnlock::action);
    registry.Component<ProgressTutorial>("ProgressTutorial").Field("action", &ProgressTutorial::action);
    engine::BindMethod<ProgressTutorial>("ProgressTutorial.Progress", &ProgressTutorial::Progress);
    registry.Component<PlaySpecialTutorialStep>("PlaySpecialTutorialStep")
        .Field("currentStep", &PlaySpecialTutorialStep::currentStep)
        .Field("tutorialManager", &PlaySpecialTutorialStep::tutorialManager);
    engine::BindMethod<PlaySpecialTutorialStep>("PlaySpecialTutorialStep.Play", &PlaySpecialTutorialStep::Play);
    registry.Component<TutorialArea>("TutorialArea").Field("onEnter", &TutorialArea::onEnter);
    registry.Component<LocalNotificationManager>("LocalNotificationManager")
        .Field("channelId", &LocalNotificationManager::channelId);
    // A hint's words, set by a step's listeners.
    engine::MethodRegistry::Register("Text.SetText", engine::MethodRegistry::ArgKind::String,
                                     [](engine::Object& target, const engine::BindingArg& arg) {
                                         engine::Text* text = dynamic_cast<engine::Text*>(&target);
                                         if (auto* o = dynamic_cast<engine::GameObject*>(&target); o && !text)
                                             text = o->GetComponent<engine::Text>();
                                         if (!text) throw std::invalid_argument("Text.SetText: " + target.DisplayName() + " has no Text");
                                         text->text = std::get<std::string>(arg);
                                     });
}

}  // namespace

void RegisterUiContent(engine::ComponentRegistry& registry) {
    if (registry.Find("UIManager")) return;
    registry.Component<CounterBump>("CounterBump")
        .Field("punch", &CounterBump::punch, {0, 10})
        .Field("duration", &CounterBump::duration, {0, 3600});  // seconds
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
        .Field("specialDinoSpawnPanel", &UIManager::specialDinoSpawnPanel)

        .Field("inGameUI", &UIManager::inGameUI)
        .Field("inGameEnvironment", &UIManager::inGameEnvironment);
    registry.Component<PauseMenu>("PauseMenu")
        .Field("pauseButton", &PauseMenu::pauseButton)
        .Field("pausePanel", &PauseMenu::pausePanel)
        .Field("resumeButton", &PauseMenu::resumeButton);
    registry.Component<TutorialMoney>("TutorialMoney").Field("onAllCollected", &TutorialMoney::onAllCollected);
    RegisterTutorialContent(registry);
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
