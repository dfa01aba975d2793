#include "game/world/PointOfInterest.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/PreferenceKeys.h"
#include "game/player/Coin.h"

namespace game {

namespace {
std::vector<PointOfInterest*>& Registry() {
    static std::vector<PointOfInterest*> all;
    return all;
}
void Publish() {
    engine::StateReport::Set("landmarks", [] {
        nlohmann::json list = nlohmann::json::array();
        for (PointOfInterest* p : Registry()) list.push_back(p->Report());
        return list;
    });
}
}  // namespace

engine::Event<PointOfInterest&>& PointOfInterest::OnDiscover() {
    static engine::Event<PointOfInterest&> event;
    return event;
}

const std::vector<PointOfInterest*>& PointOfInterest::All() { return Registry(); }

PointOfInterest::~PointOfInterest() {
    auto& all = Registry();
    const auto it = std::find(all.begin(), all.end(), this);
    if (it == all.end()) return;
    all.erase(it);
    if (all.empty()) engine::StateReport::Remove("landmarks");
}

std::string PointOfInterest::DiscoveredKey(const std::vector<std::string>& chain) {
    const size_t first = chain.size() > 4 ? chain.size() - 4 : 0;
    const std::vector<std::string> names(chain.begin() + static_cast<std::ptrdiff_t>(first), chain.end());
    if (names.size() == 4) return PreferenceKeys::Discovered(names[0], names[1], names[2], names[3]);
    std::string key;
    for (const std::string& n : names) key += n + "_";
    return key + "discovered";
}

std::string PointOfInterest::DiscoveredKey(const engine::GameObject& landmark) {
    // Up to three ancestors, outermost first.
    std::vector<std::string> names{landmark.name()};
    for (const engine::Transform* t = landmark.transform().parent(); t && names.size() < 4; t = t->parent())
        names.insert(names.begin(), t->gameObject().name());
    return DiscoveredKey(names);
}

std::string PointOfInterest::DiscoveredKey() const { return DiscoveredKey(gameObject()); }

void PointOfInterest::Awake() {
    Load();
    WarnSharedKey();
    Registry().push_back(this);
    Publish();
}

// Two landmarks alive under one key would be discovered together after a
// reload; the content check reports the authored cause, this names the objects.
void PointOfInterest::WarnSharedKey() {
    const std::string key = DiscoveredKey();
    for (PointOfInterest* other : Registry())
        if (other != this && other->DiscoveredKey() == key)
            engine::Log::Error(gameObject().Path() + " and " + other->gameObject().Path() +
                                   " share the discovered flag \"" + key + "\"; rename one of them",
                               this);
}

void PointOfInterest::Load() { isDiscovered = engine::Preferences::GetInt(DiscoveredKey(), 0) == 1; }

void PointOfInterest::SaveDiscover() {
    engine::Preferences::SetInt(DiscoveredKey(), 1);
    engine::Preferences::Save();
}

void PointOfInterest::Start() {
    TakeFollower();
    ScheduleTriggerCheck();
}

void PointOfInterest::TakeFollower() {
    if (followObject) return;
    if (engine::Camera* cam = engine::Camera::main()) followObject = cam->GetComponentInParent<FollowObject>(true);
    if (!followObject && FollowObject::instance) followObject = FollowObject::instance;
}

void PointOfInterest::ScheduleTriggerCheck() {
    Invoke(TriggerCheckDelay, [this] { CheckTrigger(); });
}

engine::Collider* PointOfInterest::Trigger() const {
    return triggerCollider ? triggerCollider.Get() : GetComponent<engine::Collider>();
}

void PointOfInterest::CheckTrigger() {
    if (engine::Collider* c = Trigger()) c->SetEnabled(gameObject().activeInHierarchy() && !isDiscovered);
}

void PointOfInterest::Activate() {
    if (isDiscovered) return;
    if (engine::Collider* c = Trigger()) c->SetEnabled(true);
}

void PointOfInterest::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") || isDiscovered) return;
    StartRoutine(Discover());
}

engine::Routine PointOfInterest::Discover() {
    // The flag first: a second walk-in while this runs starts nothing.
    isDiscovered = true;
    discovering_ = true;
    SaveDiscover();
    OnDiscover().Invoke(*this);
    TakeFollower();
    if (followObject) followObject->DoCinematicMove(&transform(), 0.0f);
    co_await engine::Wait(AnimationDelay);
    co_await DoAnimation();
    if (throwMoneyOnDiscover) ThrowMoney();
    discovering_ = false;
}

std::vector<Coin*> PointOfInterest::SpawnCoins() {
    std::vector<Coin*> coins;
    if (rewardAmount < CoinValue) return coins;
    if (!moneyTemplate) {
        engine::Log::Error(gameObject().Path() + ": no coin template for the landmark's reward", this);
        return coins;
    }
    const engine::Transform& at = instantiatePoint ? *instantiatePoint : transform();
    engine::Transform* parent = transform().parent();
    for (int i = 0; i < rewardAmount / CoinValue; ++i) {
        engine::GameObject* copy = world().Instantiate(*moneyTemplate, at.position(), at.rotation(), parent);
        Coin* coin = copy->GetComponent<Coin>();
        if (!coin) {
            world().Destroy(copy);
            engine::Log::Error(gameObject().Path() + ": the landmark's coin template has no Coin", this);
            break;
        }
        coin->rewardAmount = CoinValue;
        coins.push_back(coin);
    }
    coinsThrown_ = static_cast<int>(coins.size());
    return coins;
}

void PointOfInterest::ThrowMoney() {
    for (Coin* coin : SpawnCoins()) coin->DoFountain();
}

nlohmann::json PointOfInterest::Report() const {
    return {{"name", gameObject().name()}, {"kind", TypeName()},     {"poiName", poiName},
            {"discovered", isDiscovered},  {"reward", rewardAmount}, {"coinsThrown", coinsThrown_},
            {"discovering", discovering_}, {"key", DiscoveredKey()}};
}

}  // namespace game
