#pragma once
// PassiveIncomePopUp: one row per park level; a bought level's row shows its
// collect panel once the level's period has finished, its countdown before.
// Row 0 is always shown; the others follow the world map's bought levels.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/progression/PopUpLevel.h"

namespace game {

class PassiveIncomePopUp : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> levelParent;
    // State: the rows, from levelParent's children in level order.
    std::vector<engine::Ref<PopUpLevel>> levels;

    // Whether park level i is bought; the world map answers it. Without an
    // answer only level 0 counts as bought.
    static std::function<bool(int)>& IsLevelPurchased();
    // Whether a bought park level's period has finished and waits to be collected.
    static bool AnyFinished();

    void UpdateUI();
    void UpdateUI(int level);
    int GetLevelIndex(const PopUpLevel* level) const;
    // Closes the pop-up (bound to its close button).
    void Close();

    PassiveIncomePopUp() = default;
    PassiveIncomePopUp(const PassiveIncomePopUp& o) : engine::Component(), levelParent(o.levelParent) {}

    void Awake() override;
    void OnEnable() override;
    std::string TypeName() const override { return "PassiveIncomePopUp"; }

private:
    void ShowRow(int i, bool bought);
};

}  // namespace game
