#pragma once
// UIManager: the screen-level controller of the game's interface. For now it
// starts play at the first touch on the start panel (raising the level start,
// hiding the main menu panel, showing the cash) and keeps the cash text up to
// date.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

class UIManager : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> followerText;  // "{0}/{1}": followers and the team's maximum

    void CALLBACK_StartLevel();
    void HandleUpdateCoins(int cash);
    void UpdateFollowerText(int current, int max);

    UIManager() = default;
    UIManager(const UIManager&) = default;
    ~UIManager() override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    std::string TypeName() const override { return "UIManager"; }

private:
    void Subscribe();

    bool subscribed_ = false;
};

}  // namespace game
