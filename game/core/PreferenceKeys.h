#pragma once
// Every preference key of the game that is not a tutorial constant: the fixed
// keys by name, the per-level and composed keys as builders. Numbers are
// written as their plain decimal text.
#include <string>
#include <string_view>

namespace game {

struct PreferenceKeys {
    static constexpr const char* Cash = "Cash";
    // A stored cash that was not a whole 32-bit number, as it was found (the
    // balance the game goes on with is in "Cash").
    static constexpr const char* CashKeptAside = "Cash.unreadable";
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr const char* SoundOn = "SoundOn";
    static constexpr const char* VibrationOn = "VibrationOn";
    static constexpr const char* TutorialProgressStep = "TUTORIAL_PROGRESS_STEP";
    static constexpr const char* LastX = "lastX";
    static constexpr const char* LastZ = "lastZ";
    static constexpr const char* AttackFxLevel = "attackFxLevel";
    static constexpr const char* IsOnTutorial = "isOnTutorial";
    static constexpr const char* LocalNotificationAuthorization = "Local_Notification_Authorization";
    static constexpr const char* WorkerHiredTutorialStarted = "WORKER_HIRED_TUTORIAL_STARTED";

    // Default of "{0}_ridingDinoIndex": the velociraptor.
    static constexpr int RidingDinoIndexDefault = 3;

    // "SPECIAL_TUTORIAL_STEP_" followed by the step's index.
    static std::string SpecialTutorialStep(int step);
    // "{level}_FEEDER_UPGRADE_OPEN".
    static std::string FeederUpgradeOpen(int level);
    // "{level}_OpeningCinematic".
    static std::string OpeningCinematic(int level);
    // "{id}_levelUpBonusOwed" with an enclosure's save identifier: the lowest
    // level whose bonus was earned and not yet claimed (absent: none).
    static std::string LevelUpBonusOwed(std::string_view enclosureId);
    // "Level{level}_isPositionSaved".
    static std::string PositionSaved(int level);
    // "{level}_ridingDinoIndex".
    static std::string RidingDinoIndex(int level);
    // "{pathCount}_{tilePurchase}_{enclosurePurchase}"; the names are empty for unset references.
    static std::string PathUnlocked(int pathCount, std::string_view tilePurchase, std::string_view enclosurePurchase);
    // "{outermost}_{grandparent}_{parent}_{object}_discovered".
    static std::string Discovered(std::string_view greatGrandparent, std::string_view grandparent,
                                  std::string_view parent, std::string_view object);
};

}  // namespace game
