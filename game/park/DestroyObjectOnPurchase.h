#pragma once
// DestroyObjectOnPurchase: an obstacle that dissolves away when a purchase
// completes: its materials' "_Clip" runs to 1, then it is hidden. After an
// enclosure purchase each finished dissolve also asks for the walkable area
// to be rebuilt.
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"

namespace game {

class DestroyObjectOnPurchase : public engine::Component {
public:
    // Authored.
    float dissolveTime = 1.0f;
    engine::Ref<TilePurchase> onPurchaseTile;  // one of the two is set
    engine::Ref<EnclosurePurchase> onPurchaseEnclosure;
    engine::TemplateRef particle;
    // The obstacle renderer's own material instances, taken when created.
    std::vector<engine::Ref<engine::Material>> materials;

    static constexpr float RecheckDelay = 1.0f;

    bool IsDissolving() const { return dissolving_; }

    DestroyObjectOnPurchase() = default;
    DestroyObjectOnPurchase(const DestroyObjectOnPurchase& other)
        : engine::Component(other),
          dissolveTime(other.dissolveTime),
          onPurchaseTile(other.onPurchaseTile),
          onPurchaseEnclosure(other.onPurchaseEnclosure),
          particle(other.particle) {}
    ~DestroyObjectOnPurchase() override { Unsubscribe(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "DestroyObjectOnPurchase"; }

private:
    bool Done() const;
    void Check();
    void Dissolve(bool afterEnclosure);
    void OnTile(TilePurchase* p);
    void OnEnclosure(EnclosurePurchase* p);
    void Unsubscribe();
    bool subscribed_ = false;
    bool dissolving_ = false;
};

}  // namespace game
