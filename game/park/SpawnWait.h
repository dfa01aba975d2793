#pragma once
// SpawnWait: holds back a group of objects (dinosaurs among them) until a
// purchase completes; they appear 1.5 s after it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"
#include "engine/scene/GameObject.h"

namespace game {

class SpawnWait : public engine::Component {
public:
    // Authored: exactly one is set.
    engine::Ref<TilePurchase> waitThisTilePurchase;
    engine::Ref<EnclosurePurchase> waitThisEnclosurePurchase;

    static constexpr float ShowDelay = 1.5f;
    static constexpr float RecheckDelay = 1.0f;

    void Unlock();
    bool AwaitedPurchaseDone() const;

    SpawnWait() = default;
    SpawnWait(const SpawnWait& other)
        : engine::Component(other),
          waitThisTilePurchase(other.waitThisTilePurchase),
          waitThisEnclosurePurchase(other.waitThisEnclosurePurchase) {}
    ~SpawnWait() override { Unsubscribe(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "SpawnWait"; }

private:
    void OnTile(TilePurchase* p);
    void OnEnclosure(EnclosurePurchase* p);
    void Unsubscribe();
    std::vector<engine::Ref<engine::GameObject>> Held(bool withSelf) const;
    bool subscribed_ = false;
};

}  // namespace game
