#pragma once
// UIManager: the screen-level controller of the game's interface. It starts
// play at the first touch on the start panel (raising the level start once
// per level load, hiding the main menu panel, showing the cash), keeps the
// cash text up to date, shows the enclosure level-up panel 1.5 s after a
// purchase or level-up, opens the passive income pop-up, and pays rewards as
// ten interface coins flying to the cash counter.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace game {

class Enclosure;
class PointOfInterest;
class SpecialDinoLair;

class UIManager : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> followerText;  // "{0}/{1}": followers and the team's maximum
    engine::Ref<engine::GameObject> enclosureLevelUpPanel;
    engine::Ref<engine::Text> passiveIncomeText;       // "{0}/min"
    engine::Ref<engine::GameObject> passiveIncomePopUp;  // greets a start straight into a park level
    // The world map's interface (its WorldMapUIManager), where the home page
    // tutorial runs; empty in a game without a world map.
    engine::Ref<engine::GameObject> worldMapUI;
    engine::Ref<engine::GameObject> discoverPanel;          // carries the DiscoveryUI
    engine::Ref<engine::GameObject> specialDinoSpawnPanel;  // carries the SpecialDinoSpawnUI
    // Hidden while the world map shows: the in-game interface's parts (the
    // controller lives on the interface itself, so its parts are listed) and
    // the park's environment (the keeper, the park's camera rig: the map has
    // its own camera).
    std::vector<engine::Ref<engine::GameObject>> inGameUI;
    std::vector<engine::Ref<engine::GameObject>> inGameEnvironment;
    engine::TemplateRef coinToSpawn;             // an interface coin (UICoin)
    engine::Ref<engine::Transform> coinContainer;

    static constexpr float EnclosureLevelUpDelay = 1.5f;
    static constexpr int RewardCoinCount = 10;

    void CALLBACK_StartLevel();
    void HandleUpdateCoins(int cash);
    void UpdateFollowerText(int current, int max);
    // Pays reward at once and shows it as ten coins flying from position to
    // the cash counter.
    void HandleGetRewards(glm::vec3 position, int reward);
    // Income and chest rewards: ten coins of reward / 10, credited at once (the
    // coins only show the payment, so coins in flight at quit lose nothing).
    void HandleGrantedRewards(glm::vec3 position, int reward);
    void HandlePassiveIncomeText(float perMinute);
    void HandlePassiveIncomePopup();
    // The world map opened: the park's interface and keeper make way for the
    // map's screen, whose cash text shows the cash from now on.
    void HandleWorldMapOpen();
    // A level was loaded: the park's interface and keeper are back.
    void HandleNewLevelLoad(int level);
    void OnPassiveIncomePopUp(int level);
    void SpawnCoin(const glm::vec3& position, int reward);
    // "<name> Discovered" for a landmark, "Alpha <name> Arrived" for an alpha out of its lair.
    void HandleDiscovery(PointOfInterest& landmark);
    void HandleArrive(SpecialDinoLair& lair);

    UIManager() = default;
    UIManager(const UIManager&) = default;
    ~UIManager() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "UIManager"; }

    // The "ui" dump: which of the interface's panels are open (by object name)
    // and what the cash, team and income texts say.
    nlohmann::json Report() const;

private:
    void Subscribe();
    void HandleEnclosureLevelUp(Enclosure* enclosure);
    void RearmLevelStart();
    void RearmLevelStartOnLoad(int level);
    // Every event of ours that is not the bus's: taken on enable, left on
    // disable and on destruction.
    void SubscribeStatic();
    void UnsubscribeStatic();
    // pays false: a coin that only shows a payment already credited.
    void SpawnCoin(const glm::vec3& position, int reward, bool pays);

    bool subscribed_ = false;
    static inline UIManager* reporting_ = nullptr;  // the one the "ui" dump reads
    void StopReporting();

    engine::Ref<engine::Text> inGameCoinsText_;  // kept while the world map's cash text is in use
    bool levelStarted_ = false;  // the loaded level's start has been raised
    bool incomeOffered_ = false;  // the finished income has been offered since it finished
};

}  // namespace game
