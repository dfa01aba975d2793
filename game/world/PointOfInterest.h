#pragma once
// PointOfInterest: a landmark of a park level (a meteor, a volcano, a
// waterfall, a giant egg, an alpha's lair) that the keeper discovers by
// walking into its trigger volume. A discovery is stored for good under a
// preference key built from the landmark's object names, announced on
// OnDiscover (the main interface shows "<name> Discovered"), shown with a
// camera move to the landmark and the landmark's own animation, and rewarded
// with a shower of coins worth 5 each.
//
// The flag is written and flushed before the coins are thrown, so a game
// killed in between neither pays again on the next walk-in nor forgets the
// discovery (the coins in the air are lost with the kill, as any coin lying
// in the wild would be).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "game/park/IPointOfInterest.h"
#include "game/player/FollowObject.h"

namespace engine {
class GameObject;
}

namespace game {

class Coin;

class PointOfInterest : public engine::Component, public IPointOfInterest {
public:
    static constexpr int CoinValue = 5;
    static constexpr float TriggerCheckDelay = 2.1f;
    static constexpr float AnimationDelay = 0.5f;

    // Raised once per landmark, when it is discovered.
    static engine::Event<PointOfInterest&>& OnDiscover();

    // Authored.
    std::string poiName;               // shown as "<poiName> Discovered"
    bool throwMoneyOnDiscover = true;  // coins after the animation
    int rewardAmount = 0;              // coins: total cash of the shower, in coins of 5
    engine::TemplateRef moneyTemplate;  // a world coin (Coin)
    engine::Ref<engine::Transform> instantiatePoint;  // where the coins appear; the landmark itself if none
    engine::Ref<engine::Collider> triggerCollider;    // the discovery volume; the object's own if none

    // Taken on the first frame.
    engine::Ref<FollowObject> followObject;

    bool IsDiscovered() const { return isDiscovered; }
    // The discovery volume: triggerCollider, else the object's own collider.
    engine::Collider* Trigger() const;

    // Enables the discovery volume unless the landmark is discovered already
    // (a bought tile wakes the landmarks on it).
    void Activate() override;

    // "{great-grandparent}_{grandparent}_{parent}_{object}_discovered"; a
    // landmark with fewer ancestors leaves the missing ones out rather than
    // writing empty names, so its key is never that of a deeper namesake.
    std::string DiscoveredKey() const;
    static std::string DiscoveredKey(const engine::GameObject& landmark);
    // The key of a name chain, outermost first (only its last four count).
    static std::string DiscoveredKey(const std::vector<std::string>& chain);

    // The coins the last shower threw (this run).
    int CoinsThrown() const { return coinsThrown_; }
    bool Discovering() const { return discovering_; }
    nlohmann::json Report() const;
    // Every landmark alive, in creation order.
    static const std::vector<PointOfInterest*>& All();

    PointOfInterest() = default;
    PointOfInterest(const PointOfInterest&) = default;
    ~PointOfInterest() override;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    bool isDiscovered = false;
    void IsDiscovered(bool value) { isDiscovered = value; }

    // The discovery: flag, announcement, camera, animation, coins.
    virtual engine::Routine Discover();
    virtual void ThrowMoney();
    // The landmark's own part of the discovery; it ends when the routine does.
    virtual engine::Routine DoAnimation() = 0;

    void SaveDiscover();
    void Load();
    // The base first frame: takes the camera follower and, 2.1 s later, sets
    // the discovery volume on exactly when the landmark is shown and not yet
    // discovered.
    void TakeFollower();
    void ScheduleTriggerCheck();
    // Creates the shower's coins (rewardAmount / 5 of them) at the spawn point.
    std::vector<Coin*> SpawnCoins();

private:
    void CheckTrigger();
    void WarnSharedKey();
    int coinsThrown_ = 0;
    bool discovering_ = false;
};

}  // namespace game
