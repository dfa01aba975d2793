#pragma once
// Enclosure: a pen for one species, revealed by its purchase spot. The keeper
// walks into its volume (tagged "Enclosure") and the followers of its species
// jump in one after another; every landing raises the caught count, and the
// thresholds in dinoLevels raise the level: the next model, a higher payment
// per visitor and a one-time bonus from the level-up panel. Visitors queue at
// its viewing spots and throw coins onto its pile, a grid of places beside
// the pen (rows along +x, rows stepping back along -z, layers up along +y).
//
// Saved ("Enclosure+SaveData"): the coins on the pile, the caught count and
// the level. The housed dinosaurs are not saved one by one: on each level
// load the enclosure re-creates up to visuallyShownDinoCount of them from the
// count, and rebuilds the pile and the payment.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Binding.h"
#include "engine/content/ContentError.h"
#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/DinosaurType.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/dinosaurs/ICage.h"
#include "game/player/ICoinPile.h"
#include "game/player/IFollowerReceiver.h"
#include "game/player/QueuePositions.h"
#include "game/player/Stack.h"
#include "game/player/StackPositions.h"

namespace game {

class Dinosaur;
class EnclosureUI;

class Enclosure : public engine::Component, public ISaveable, public ICage, public ICoinPile, public IFollowerReceiver {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "Enclosure+SaveData";
        int32_t coinAmount = 0;
        int32_t catchedDinosaurCount = 0;
        int32_t level = 0;
        template <class F> void Fields(F& f) {
            f("coinAmount", coinAmount);
            f("catchedDinosaurCount", catchedDinosaurCount);
            f("level", level);
        }
    };

    // Raised when the enclosure is bought and on every level-up.
    static engine::Event<Enclosure*>& OnLevelUp();
    // Raised for every dinosaur handed to an enclosure.
    static engine::Event<Dinosaur*>& OnCatch();

    static constexpr float ObstacleDelay = 5.0f;      // after the purchase
    static constexpr float ActivateDelay = 3.0f;      // re-created dinosaurs wake this long after a load
    // A restored pile is saved as a count only, so each coin comes back worth
    // what a visitor throws (Visitor::CoinValue), never more than it was.
    static constexpr int RestoredCoinValue = 5;

    // Authored.
    game::DinosaurType dinosaurType = game::DinosaurType::Brachiosaurus;
    int cashReward = 0;  // the level-0 payment per visitor; raised on each level-up
    int visuallyShownDinoCount = 8;
    std::vector<int> dinoLevels;
    std::vector<int> levelUpMultiplier;
    std::vector<int> levelUpBonus;
    float passiveIncome = 0.0f;
    float enclosureWanderRadius = 4.0f;
    engine::Ref<engine::Transform> goToPoint;
    engine::Ref<engine::Transform> moneyInstantiatePoint;
    engine::Ref<EnclosureUI> enclosureUI;  // found among the descendants when not set
    engine::Ref<engine::Animator> cageLevelUp;
    engine::TemplateRef dinosaurTemplate;
    engine::TemplateRef coinTemplate;
    std::vector<engine::Ref<engine::GameObject>> upgradeModels;  // one per level
    glm::vec3 maxXYZ{3.0f, 3.0f, 3.0f};
    glm::vec3 distanceBetweenProducts{1.0f, 1.5f, 1.0f};
    float waitTimeBetweenDinos = 0.5f;
    engine::Ref<engine::Transform> queueParent;
    std::vector<engine::Ref<engine::GameObject>> navmeshObstacles;  // shown 5 s after the purchase
    engine::CallbackList tutorialAction;
    engine::Ref<Stack> foodStack;  // the feeder's meat; found on the same object when not set

    // State.
    int level = 0;  // saved
    int catchedDinosaurCount = 0;  // saved
    int savedCoinAmount = 0;
    int coinAmount = 0;  // coins ever thrown here
    bool isPurchased = false;  // set by the purchase spot
    int maxX = 0, maxY = 0, maxZ = 0, maxCount = 0;
    std::vector<game::StackPositions> stackPositions;
    std::vector<game::QueuePositions> queuePositions;
    std::vector<engine::Ref<Dinosaur>> dinosaurList;
    engine::Ref<engine::GameObject> currentEnclosureModel;
    engine::Ref<SaveableEntity> saveableEntity;

    // Accessors.
    game::DinosaurType DinosaurType() const { return dinosaurType; }
    int CashReward() const { return cashReward; }
    int Level() const { return level; }
    int MaxLevel() const { return static_cast<int>(dinoLevels.size()); }
    float PassiveIncome() const { return passiveIncome; }
    EnclosureUI* GetEnclosureUI() const { return enclosureUI.Get(); }
    const engine::TemplateRef& DinosaurTemplate() const { return dinosaurTemplate; }
    const std::vector<int>& EnclosureLevelUpRewards() const { return levelUpBonus; }
    const std::vector<engine::Ref<Dinosaur>>& DinosaurList() const { return dinosaurList; }
    std::vector<game::StackPositions>& StackPositions() { return stackPositions; }
    std::vector<game::QueuePositions>& QueuePositions() { return queuePositions; }
    bool IsPurchased() const { return isPurchased; }
    void SetIsPurchased(bool value) { isPurchased = value; }
    int OccupiedCount() const;

    // Hands followers of this species to the enclosure; they jump in one
    // after another, waitTimeBetweenDinos apart.
    void AddDinosaurs(const std::vector<ICharmTarget*>& addedDinos) override;
    void AddDinosaurs(const std::vector<Dinosaur*>& addedDinos);
    // One level-up at most, when the caught count reached the next threshold.
    void CheckLevel() override;
    // Every level the caught count reaches, silently (restoring).
    void CheckLevelOnStart();
    // Puts the housed dinosaurs to sleep or wakes them (not those still jumping in).
    void MakeDinosaursSleep(bool sleeping);
    bool HasFood() const override;
    // Whether the pile has room for `amount` more coins, counting places
    // already promised to coins on their way.
    bool IsThereRoomForMoney(int amount) const;
    // How many more coins the pile can take, places promised counted.
    int RoomForMoney() const;
    // Promises `amount` places to coins about to be thrown; false (nothing
    // promised) when the pile has no room for all of them.
    bool ReserveRoomForMoney(int amount);
    void ReleaseReservedRoom(int amount);
    // Takes the first free pile place: its world position and index.
    bool GetPosition(glm::vec3& pos, int& index);
    // Takes the first free viewing spot: its point and index; false and -1 when all are taken.
    bool GetQueuePosition(glm::vec3& position, int& index);
    void FreeQueuePosition(int index);
    // The lowest level whose bonus was earned by a level-up and not yet
    // claimed, 0 for none. Kept in the preferences, so an unclaimed bonus
    // survives a restart (the panel shows again on the enclosure's first frame).
    int OwedBonusLevel() const;
    // Marks the owed level's bonus claimed and returns it (0 when none is
    // owed); the next owed level, if any, follows.
    int ClaimOwedBonus();
    // One coin of a visitor's value flies onto the pile (a restored pile).
    void ThrowCoins();
    void OnPurchase();
    void ProgressTutorial();
    // Resizes levelUpBonus and levelUpMultiplier to dinoLevels (an authoring aid).
    void ArrayResize();
    void UpdateUI();

    // What is wrong with the authored levels and pile, each at its field
    // (none when all is well). Content refuses such a pen at load; a pen
    // built in code logs them when it wakes.
    std::vector<engine::FieldProblem> AuthoringProblems() const;
    static constexpr int MaxThresholds = 100;
    static constexpr int MaxPilePlaces = 10'000;

    // The pile's slot points for a grid and spacing (local to moneyInstantiatePoint).
    static std::vector<glm::vec3> PileLayout(int maxX, int maxY, int maxZ, const glm::vec3& spacing);

    // ISaveable.
    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    // ICage.
    engine::Component& CageComponent() override { return *this; }
    engine::Transform* GoToPoint() const override { return goToPoint.Get(); }
    float WanderRadius() const override { return enclosureWanderRadius; }
    int CatchedDinosaurCount() const override { return catchedDinosaurCount; }
    void SetCatchedDinosaurCount(int count) override { catchedDinosaurCount = std::clamp(count, 0, MaxCatchedDinosaurCount); }
    int VisuallyShownDinoCount() const override { return visuallyShownDinoCount; }

    // ICoinPile (the coins).
    void AddCoin() override { ++coinAmount; }
    bool TakeCoinPlace(glm::vec3& position, int& index) override;
    void FreeCoinPlace(int index) override;
    void CountCoinOnItsWay(int delta) override { coinsOnTheirWay_ = std::max(0, coinsOnTheirWay_ + delta); }

    // IFollowerReceiver (the keeper).
    game::DinosaurType ReceivedType() const override { return dinosaurType; }

    nlohmann::json Report() const;
    static const std::vector<Enclosure*>& All();

    Enclosure() = default;
    Enclosure(const Enclosure& other);
    ~Enclosure() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "Enclosure"; }

private:
    void ChangeModel();
    void CheckAuthoring();
    void LayOutPile();
    void RestoreChecked();
    void RecreateDinosaurs();
    void ActivateDinosaurs();
    void Capture();
    int Threshold(int index) const;
    void Register();
    void Unregister();
    void SetOwedBonusLevel(int owed);
    int Bonus(int reachedLevel) const;

    int baseCashReward_ = 0;
    int reserved_ = 0;
    int coinsOnTheirWay_ = 0;  // picked up, value not yet in the cash
    int owedBonusLevel_ = 0;   // without a save identifier to key the preference
    bool recreated_ = false;
    bool registered_ = false;
    bool awoken_ = false;
};

}  // namespace game
