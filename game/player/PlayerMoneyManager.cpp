#include "game/player/PlayerMoneyManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StateReport.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/BusSystem.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressJournal.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/player/Coin.h"
#include "game/player/IPurchasable.h"
#include "game/player/PlayerMove.h"

namespace game {

PlayerMoneyManager* PlayerMoneyManager::instance_ = nullptr;

namespace {

// The purchase contract on the spot's volume, or on the object above it.
IPurchasable* PurchasableOn(engine::GameObject& object, engine::Component** owner) {
    // The search goes upwards and the nearest match wins. The owner is handed back as well because
    // purchasable holds a Component, not the interface; it is written only on success.
    for (engine::GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* p = dynamic_cast<IPurchasable*>(c.get())) {
                *owner = c.get();
                return p;
            }
    return nullptr;
}

void PlayMoneySound() { SoundManager::PlaySound("money_" + std::to_string(engine::Random::Range(1, 4))); }

}  // namespace

float PlayerMoneyManager::SpeedFactorFor(int cost) {
    // The bounds are strict: 3000 still gets 1.2 and 3001 gets 1.3.
    if (cost > 3000) return 1.3f;
    if (cost > 500) return 1.2f;
    return 1.1f;
}

void PlayerMoneyManager::Awake() {
    instance_ = this;
    engine::StateReport::Set("money", [this] { return Report(); });
    engine::StateReport::Set("coins", [this] { return CoinsReport(); });
}

void PlayerMoneyManager::OnDestroy() {
    // The destructor calls this again, and a later Awake may have replaced the instance. In both
    // cases the reports must stay untouched; otherwise they are removed here because their
    // callbacks capture this.
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("money");
    engine::StateReport::Remove("coins");
}

IPurchasable* PlayerMoneyManager::Purchasable() const {
    return purchasable ? dynamic_cast<IPurchasable*>(purchasable.Get()) : nullptr;
}

bool PlayerMoneyManager::KeeperMoving() const {
    auto* move = GetComponent<PlayerMove>();
    if (!move) return false;
    // Standing still is asking for no movement, not merely going nowhere: a
    // keeper pressed against a hedge has a zero velocity and a deflected stick.
    const bool stickAsks = move->joystick && move->joystick->IsHeld() && move->joystick->Direction() != glm::vec2(0.0f);
    return move->isMoving || stickAsks;
}

bool PlayerMoneyManager::StandsOn(const engine::Collider& spot) const {
    // The keeper's feet on the square, not its body reaching over the edge.
    const engine::ColliderShape s = spot.WorldShape();
    glm::vec3 local = glm::inverse(s.rotation) * (transform().position() - s.position);
    switch (s.kind) {
        case engine::ColliderShape::Kind::Box:
            return std::abs(local.x) <= s.halfExtents.x && std::abs(local.z) <= s.halfExtents.z;
        case engine::ColliderShape::Kind::Sphere:
        case engine::ColliderShape::Kind::Capsule:
            local.y = 0.0f;
            return glm::length(local) <= s.radius;
    }
    return true;
}

void PlayerMoneyManager::EnterSpot(engine::Component& spot, IPurchasable& p) {
    // Starting from zero makes the second step on each spot the first to throw a coin.
    totalSpendCount = 0;
    purchasable = &spot;
    // The payment fields are set on every entry, with or without cash, so
    // cash that arrives while the keeper stands here pays this spot from a
    // step of 1 on its own price.
    openPrice = p.Cost();
    moneySpeedFactor = SpeedFactorFor(p.Cost());
    eachTakeCount = 1.0f;
}

void PlayerMoneyManager::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Money")) {
        PickUp(other);
        return;
    }
    if (!other.CompareTag("Purchasable")) return;
    engine::Component* owner = nullptr;
    IPurchasable* p = PurchasableOn(other.gameObject(), &owner);
    if (!p) return;
    EnterSpot(*owner, *p);
    if (PlayerData::Cash() == 0) p->FlashRed();
}

void PlayerMoneyManager::OnTriggerStay(engine::Collider& other) {
    // Coins that land on a pile the keeper stands by are picked up too.
    if (other.CompareTag("Money")) {
        if (!other.GetComponent<Coin>()) PickUpPile(other);
        return;
    }
    if (!other.CompareTag("Purchasable")) return;
    engine::Component* owner = nullptr;
    IPurchasable* spot = PurchasableOn(other.gameObject(), &owner);
    if (!spot) return;
    // Only the spot the keeper stepped on last is paid; one still overlapped
    // after that one was left is taken up afresh.
    if (!purchasable) EnterSpot(*owner, *spot);
    if (purchasable.Get() != owner) return;

    const int currentTaken = spot->TakenForOpen();
    // Trigger stays run once per physics step: the throttle counts physics
    // time, or at some frame rates a step would come a physics step late.
    const float now = static_cast<float>(world().time().fixedTime);
    const int cash = PlayerData::Cash();
    if (now < lastTakeTime || spot->IsPurchased() || cash <= 0 || KeeperMoving() || !StandsOn(other)) return;
    if (currentTaken >= openPrice) return;

    eachTakeCount *= moneySpeedFactor;
    if (eachTakeCount > static_cast<float>(cash)) eachTakeCount = static_cast<float>(cash);
    if (eachTakeCount > static_cast<float>(spot->CurrentCost())) eachTakeCount = static_cast<float>(spot->CurrentCost());
    lastTakeTime = now + TakeInterval;

    const int amount = static_cast<int>(eachTakeCount);
    if (amount <= 0) return;
    spot->SetTakenForOpen(currentTaken + amount);
    SpendMoney(amount);
}

void PlayerMoneyManager::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Purchasable")) return;
    engine::Component* owner = nullptr;
    // Stepping from one spot onto an overlapping one enters the second before the first is left,
    // so a late exit must not clear the newer spot.
    if (PurchasableOn(other.gameObject(), &owner) && purchasable.Get() == owner) purchasable = nullptr;
}

void PlayerMoneyManager::SpendMoney(int count) {
    IPurchasable* spot = Purchasable();
    if (!spot) return;
    engine::Ref<engine::Component> spotRef = purchasable;
    PlayMoneySound();
    {
        // The spot's share and the cash's go down together.
        ProgressJournal::Hold hold;
        spot->SpendMoney(count);
        ++totalSpendCount;
        if (auto* bus = BusSystem::Bus()) bus->CallAddCash(-count);
    }
    if (totalSpendCount % 2 != 0) return;
    Vibration::VibratePop();
    if (!coinTemplate) return;
    engine::GameObject* coin = world().Instantiate(*coinTemplate, transform().position(), transform().rotation());
    if (auto* c = coin->GetComponent<Coin>())
        c->SpendMoney(spot->Position(), count, spotRef);
    else
        world().Destroy(coin);
}

void PlayerMoneyManager::PickUpPile(engine::Collider& area) {
    // A money volume without a coin of its own is a pile's pick-up area: it
    // covers the pile as drawn, so touching it anywhere collects every coin
    // lying on it, not only those within a single coin's reach.
    std::vector<Coin*> lying;
    for (Coin* c : area.gameObject().GetComponentsInChildren<Coin>())
        if (!c->IsFlying() && c->triggerCollider && c->triggerCollider->enabled()) lying.push_back(c);
    for (Coin* c : lying) PickUp(*c);
}

void PlayerMoneyManager::PickUp(engine::Collider& coinCollider) {
    if (auto* coin = coinCollider.gameObject().GetComponent<Coin>()) {
        PickUp(*coin);
        return;
    }
    PickUpPile(coinCollider);
}

void PlayerMoneyManager::PickUp(Coin& found) {
    Coin* coin = &found;
    if (coin->IsFlying()) return;
    const float now = static_cast<float>(world().time().time);
    if (lastVibrateTime < now) {
        Vibration::VibratePop();
        PlayMoneySound();
        lastVibrateTime = now + PickUpInterval;
    }
    engine::Transform* point = nullptr;
    if (auto* gm = GameManager::Instance(); gm && gm->mainCamera && gm->mainCamera->transform().childCount() > 0)
        point = gm->mainCamera->transform().GetChild(0);
    if (point) coin->transform().SetParent(point, true);
    coin->LeavePile();
    coin->EarnMoney(coin->rewardAmount);
}

void PlayerMoneyManager::UpgradeHousePurchase(int cost) { TakeWholePrice(cost, UpgradeHouseTweenId); }
void PlayerMoneyManager::FeederBuildingPurchase(int cost) { TakeWholePrice(cost, UpgradeHouseTweenId); }
void PlayerMoneyManager::LevelPurchase(int cost) { TakeWholePrice(cost, LevelTweenId); }

void PlayerMoneyManager::TakeWholePrice(int cost, const char* tweenId) {
    const int start = PlayerData::Cash();
    if (start < cost) return;
    auto* bus = BusSystem::Bus();
    if (!bus) return;
    const int end = PlayerData::Saturated(static_cast<int64_t>(start) - cost);
    bus->CallUpdateCash(end);
    // The counter runs down from the old cash; coins that arrive meanwhile
    // are added on top, so it always ends on the stored cash. The sum is
    // taken wide: a balance near the 32-bit limit plus what arrived would
    // not fit.
    auto shown = std::make_shared<int>(start);
    engine::Tweens::Int([shown] { return *shown; }, [shown](int v) { *shown = v; }, end, RunDownTime)
        .SetId(tweenId)
        .OnUpdate([shown, end] {
            if (auto* b = BusSystem::Bus())
                b->CallUpdateCashText(PlayerData::Saturated(static_cast<int64_t>(*shown) + PlayerData::Cash() - end));
        })
        .OnComplete([] {
            if (auto* b = BusSystem::Bus()) b->CallUpdateCashText(PlayerData::Cash());
        });
}

nlohmann::json PlayerMoneyManager::Report() const {
    nlohmann::json j;
    j["totalSpendCount"] = totalSpendCount;
    j["openPrice"] = openPrice;
    j["eachTakeCount"] = eachTakeCount;
    j["spot"] = purchasable ? purchasable->gameObject().name() : "";
    return j;
}

nlohmann::json PlayerMoneyManager::CoinsReport() const {
    int lying = 0, flying = 0;
    for (const Coin* c : Coin::All()) {
        if (!c->gameObject().activeInHierarchy()) continue;  // collected and kept for its record
        (c->IsFlying() ? flying : lying)++;
    }
    return {{"world", lying}, {"flying", flying}};
}

}  // namespace game
