#include "game/core/CoreContent.h"

#include <stdexcept>
#include <string>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/core/DelayedAction.h"
#include "game/core/DinoSoundManager.h"
#include "game/core/FallGuard.h"
#include "game/core/DinosaurType.h"
#include "game/core/Footstep.h"
#include "game/core/FrameRateLimiter.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelBounds.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSO.h"
#include "game/core/LoadMenu.h"
#include "game/core/MapPrioNo.h"
#include "game/core/Randomizer.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SettingsManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Timer.h"
#include "game/core/UniqueID.h"
#include "game/core/VersionLabel.h"

namespace game {
void RegisterCoreContent(engine::ComponentRegistry& registry) {
    if (registry.Find("GameManager")) return;

    std::vector<std::pair<std::string, long long>> species;
    for (int i = 0; i < kDinosaurTypeCount; ++i)
        species.emplace_back(std::string(DinosaurTypeName(static_cast<DinosaurType>(i))), i);
    registry.Enum<DinosaurType>("DinosaurType", species);

    registry.Component<GameManager>("GameManager")
        .Field("levelMan", &GameManager::levelMan)
        .Field("mainCamera", &GameManager::mainCamera)
        .Field("mainCanvas", &GameManager::mainCanvas);
    registry.Component<LevelManager>("LevelManager")
        .Field("levelList", &LevelManager::levelList)
        .Field("playzone", &LevelManager::playzone);
    registry.Component<Level>("Level").Field("levelStartPos", &Level::levelStartPos);
    registry.Component<LevelBounds>("LevelBounds").Field("killHeight", &LevelBounds::killHeight);
    registry.Component<FallGuard>("FallGuard").Field("heightAboveStart", &FallGuard::heightAboveStart);
    registry.Asset<LevelSO>("LevelSO").Field("Index", &LevelSO::Index, {0, 1000});  // the park level's number
    registry.Component<LoadMenu>("LoadMenu")
        .Field("gameScene", &LoadMenu::gameScene)
        .Field("progressBar", &LoadMenu::progressBar);
    registry.Component<MapPrioNo>("MapPrioNo")
        .Field("tilePurchase", &MapPrioNo::tilePurchase)
        .Field("enclosurePurchase", &MapPrioNo::enclosurePurchase)
        .Field("prioText", &MapPrioNo::prioText);

    registry.Component<SettingsManager>("SettingsManager")
        .Sprite("offSprite", &SettingsManager::offSprite)
        .Sprite("onSprite", &SettingsManager::onSprite)
        .Field("soundIcon", &SettingsManager::soundIcon)
        .Field("soundButton", &SettingsManager::soundButton)
        .Field("vibrateIcon", &SettingsManager::vibrateIcon)
        .Field("vibrateButton", &SettingsManager::vibrateButton);
    // Frames per second; -1 for the platform's own.
    registry.Component<FrameRateLimiter>("FrameRateLimiter").Field("frameRateLimit", &FrameRateLimiter::frameRateLimit, {-1, 1000});
    registry.Component<VersionLabel>("VersionLabel");

    registry.Record<UniqueID>("UniqueID").Field("Value", &UniqueID::Value);
    registry.Component<SaveableEntity>("SaveableEntity").Field("_id", &SaveableEntity::_id);
    registry.Component<SavingLoadingManager>("SavingLoadingManager");

    registry.Component<Timer>("Timer")
        .Field("timeRemaining", &Timer::timeRemaining, {0, 31'536'000})  // seconds
        .Field("timerIsRunning", &Timer::timerIsRunning);
    registry.Component<DelayedAction>("DelayedAction")
        .Field("duration", &DelayedAction::duration, {0, 86'400})  // seconds
        .Field("action", &DelayedAction::action);
    registry.Component<Randomizer>("Randomizer").Field("dinos", &Randomizer::dinos);

    registry.Component<SoundManager>("SoundManager").Field("soundsArray", &SoundManager::soundsArray);
    registry.Component<DinoSoundManager>("DinoSoundManager").Field("clips", &DinoSoundManager::clips);
    registry.Component<Footstep>("Footstep").Field("left", &Footstep::left).Field("right", &Footstep::right);

    engine::BindMethod<GameManager>("GameManager.WorldMapButton", &GameManager::WorldMapButton);
    engine::BindMethod<DelayedAction>("DelayedAction.TakeAction", &DelayedAction::TakeAction);
    engine::BindMethod<SettingsManager>("SettingsManager.ChangeSoundOptions", &SettingsManager::ChangeSoundOptions);
    engine::BindMethod<SettingsManager>("SettingsManager.ChangeVibrateOptions", &SettingsManager::ChangeVibrateOptions);
    engine::BindMethod<FrameRateLimiter>("FrameRateLimiter.ChangeLimit", &FrameRateLimiter::ChangeLimit);
    engine::BindMethod<SavingLoadingManager>("SavingLoadingManager.Save", &SavingLoadingManager::SaveLogged);
    engine::BindMethod<SavingLoadingManager>("SavingLoadingManager.Load", &SavingLoadingManager::Load);
    engine::BindMethod<SavingLoadingManager>("SavingLoadingManager.ClearSaves", &SavingLoadingManager::ClearSaves);
    engine::BindMethod<Footstep>("Footstep.PlayLeft", &Footstep::PlayLeft);
    engine::BindMethod<Footstep>("Footstep.PlayRight", &Footstep::PlayRight);
}

}  // namespace game
