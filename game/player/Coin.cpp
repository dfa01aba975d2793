#include "game/player/Coin.h"

#include <algorithm>
#include <memory>

#include "engine/base/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/BusSystem.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/ProgressJournal.h"
#include "game/player/ICoinPile.h"
#include "game/player/IPurchasable.h"
#include "game/player/ISavedCoin.h"

namespace game {

namespace {
// A function-local static is built on first use, so the list exists before the first coin
// registers.
std::vector<Coin*>& Registry() {
    static std::vector<Coin*> coins;
    return coins;
}
}  // namespace

const std::vector<Coin*>& Coin::All() { return Registry(); }

// Copies the authored values and the pile fields only. The flight, payment and registration flags
// start false and tutorialMoney stays unset, so the copy's own Awake finds its record and
// registers it.
Coin::Coin(const Coin& other)
    : engine::Component(other),
      triggerCollider(other.triggerCollider),
      rewardAmount(other.rewardAmount),
      jumpPower(other.jumpPower),
      numOfJumps(other.numOfJumps),
      duration(other.duration),
      enclosure(other.enclosure),
      enclosurePos(other.enclosurePos) {}

Coin::~Coin() { Unregister(); }

void Coin::Awake() {
    if (!triggerCollider) triggerCollider = GetComponent<engine::Collider>();
    for (auto* c : GetComponents<engine::Component>())
        if (dynamic_cast<ISavedCoin*>(c)) tutorialMoney = c;
    Registry().push_back(this);
    registered_ = true;
}

void Coin::OnDestroy() {
    Arrived();
    Unregister();
}

// The value picked up from a pile is in the cash (or the coin is gone).
void Coin::Arrived() {
    if (auto* p = paysFrom_ ? dynamic_cast<ICoinPile*>(paysFrom_.Get()) : nullptr) p->CountCoinOnItsWay(-1);
    paysFrom_ = nullptr;
}

// Reached from both OnDestroy and the destructor; the flag makes the second call do nothing.
void Coin::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Coin::SetTrigger(bool on) {
    if (triggerCollider) triggerCollider->SetEnabled(on);
}

ICoinPile* Coin::Pile() const { return enclosure ? dynamic_cast<ICoinPile*>(enclosure.Get()) : nullptr; }

void Coin::Init(int reward, engine::Component* pile) {
    SetTrigger(false);
    rewardAmount = reward;
    enclosure = pile;
    ICoinPile* p = Pile();
    if (!p) return;
    p->AddCoin();
    glm::vec3 place{0.0f};
    int index = -1;
    if (!p->TakeCoinPlace(place, index)) {
        // A full pile: the coin lies where it landed and can still be picked up.
        SetTrigger(true);
        return;
    }
    enclosurePos = index;
    flying_ = true;
    engine::Tweens::Jump(transform(), place, jumpPower, numOfJumps, duration).OnComplete([this] {
        flying_ = false;
        SetTrigger(true);
    });
}

void Coin::LeavePile() {
    if (ICoinPile* p = Pile(); p && enclosurePos >= 0) {
        p->FreeCoinPlace(enclosurePos);
        p->CountCoinOnItsWay(1);
        paysFrom_ = enclosure;
    }
    enclosurePos = -1;
    enclosure = nullptr;
}

void Coin::EarnMoney(int amount) {
    SetTrigger(false);
    flying_ = true;
    engine::Tweens::Kill(&transform());
    engine::Tweens::LocalMove(transform(), glm::vec3(0.0f), EarnTime)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([this, amount] {
            if (paid_) return;
            paid_ = true;
            // The cash and the coin's record (its pile's or its own) change together.
            ProgressJournal::Hold hold;
            if (auto* bus = BusSystem::Bus()) bus->CallAddCash(amount);
            Arrived();
            if (auto* saved = tutorialMoney ? dynamic_cast<ISavedCoin*>(tutorialMoney.Get()) : nullptr) {
                saved->Save();
                // Kept, hidden, until the level goes: a full save starts from
                // the file and adds only loaded objects, so a destroyed coin's
                // record would never reach the file.
                flying_ = false;
                gameObject().SetActive(false);
                return;
            }
            world().Destroy(&gameObject());
        });
}

void Coin::SpendMoney(const glm::vec3& whereTo, int /*amount*/, engine::Ref<engine::Component> purchasable) {
    SetTrigger(false);
    flying_ = true;
    engine::Tweens::Jump(transform(), whereTo, SpendJumpPower, 1, SpendTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([this, purchasable] {
            // The spot may have been bought and hidden, or its level unloaded,
            // while the coin flew.
            if (purchasable && !purchasable->IsDestroyPending())
                if (auto* p = dynamic_cast<IPurchasable*>(purchasable.Get()))
                    p->UpdateText(std::to_string(p->CurrentCost()));
            world().Destroy(&gameObject());
        });
}

void Coin::FlyArc(const glm::vec3& target) {
    SetTrigger(false);
    flying_ = true;
    // The arc starts wherever the coin is when the flight begins; each frame
    // places it on that one curve.
    auto start = std::make_shared<glm::vec3>(transform().position());
    auto t = std::make_shared<float>(0.0f);
    // The float tween is tied to the transform so that EarnMoney's Kill on it ends the arc as
    // well.
    engine::Tweens::Float([t] { return *t; }, [t](float v) { *t = v; }, 1.0f, FountainTime)
        .SetTarget(&transform())
        .SetEase(engine::Ease::InOutCubic)
        .OnStart([this, start] { *start = transform().position(); })
        .OnUpdate([this, start, t, target] {
            transform().SetPosition(ExtensionMethods::Parabola(*start, target, FountainHeight, *t));
        })
        .OnComplete([this] {
            flying_ = false;
            SetTrigger(true);
        });
}

void Coin::DoFountain() {
    const glm::vec3 p = transform().position();
    // From (10, 3, 4) with offsets -2 and 3 the target is (8, 1, 7): y is 1 whatever the starting
    // height.
    const int a = engine::Random::Range(-5, 5);
    const int b = engine::Random::Range(-5, 5);
    FlyArc({p.x + static_cast<float>(a), 1.0f, p.z + static_cast<float>(b)});
}

void Coin::Splatter(const engine::Transform& direction) {
    // With k = 9 and s = -2 the coin aims 9 units along forward and 2 units against right.
    const int k = engine::Random::Range(8, 10);
    const int s = engine::Random::Range(-5, 5);
    FlyArc(direction.position() + direction.forward() * static_cast<float>(k) +
           direction.right() * static_cast<float>(s));
}

}  // namespace game
