#pragma once
// TutorialMoney: a starting coin that stays picked up. When the coin's cash
// has arrived it records that in the save system; a coin created again (the
// level reloaded, the game restarted) that was collected removes itself.
#include <string>

#include "engine/content/Binding.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/player/ISavedCoin.h"

namespace game {

class TutorialMoney : public engine::Component, public ISaveable, public ISavedCoin {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "TutorialMoney+SaveData";
        bool isCollected = false;
        template <class F> void Fields(F& f) { f("isCollected", isCollected); }
    };

    engine::Ref<engine::Collider> triggerCollider;  // the coin's collider, taken when created
    bool isCollected = false;
    engine::Ref<SaveableEntity> saveableEntity;
    // Authored: runs when this coin's cash has arrived and no other tutorial
    // coin beside it (under the same parent) is still to be picked up: the
    // tutorial's first step waits for them all.
    engine::CallbackList onAllCollected;

    void Save() override;
    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    void Awake() override;
    std::string TypeName() const override { return "TutorialMoney"; }

private:
    bool OthersLeft() const;
};

}  // namespace game
