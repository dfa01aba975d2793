/*
 * Holds preference key texts as compile-time strings, so that code sharing a flag spells it the
 * same way. The text, not the C++ name, identifies a stored value: changing it makes flags already
 * stored under the old text look unset.
 */
#pragma once
// Names of the fixed preference keys of tutorial milestones and first-time flags.

namespace game {

struct Constants {
    static constexpr const char* IsTutorialDinoCaught = "TUTORIAL_DINO_CAUGHT";
    static constexpr const char* IsTutorialDinoSaved = "TUTORIAL_DINO_SAVED";
    static constexpr const char* IsFirstVisitorLeaved = "TUTORIAL_VISITOR_LEAVED";
    static constexpr const char* MountTutorial = "TUTORIAL_MOUNT_BUILDING";
    // Not a complete key: the caller appends the part that tells one step from another.
    static constexpr const char* SpecialTutorialStep = "SPECIAL_TUTORIAL_STEP_";  // a prefix
    static constexpr const char* FirstTimeOpening = "FIRST_TIME_OPENING";
    static constexpr const char* FirstTimePlayerGetsFood = "PLAYER_GETS_FOOD";
    static constexpr const char* FirstTimeDinoGetsFood = "DINO_GETS_FOOD";
    // Not a complete key either: the caller puts the distinguishing part in front.
    static constexpr const char* FirstTimeFeederUpgradeOpen = "FEEDER_UPGRADE_OPEN";  // a suffix
    static constexpr const char* WorkerHiringTutorialStarted = "WORKER_HIRED_TUTORIAL_STARTED";
    static constexpr const char* IsHomePageTutorialFinished = "IS_HOMEPAGE_TUTORIAL_FINISHED";
    static constexpr const char* IsCardCollectionStarted = "IS_CARD_COLLECTION_STARTED";
};

}  // namespace game
