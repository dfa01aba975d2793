#pragma once
// EnclosureLevelUpUI: the panel that greets a newly bought enclosure's
// species ("OK") and rewards each level-up ("Claim Reward", paying the
// level's bonus as interface coins). Panels that arrive while one is open
// wait their turn; none is lost, and a reward is paid once. A bonus the
// enclosure still owes (earned before a restart, or a second level-up before
// the first was claimed) is the one shown and claimed, lowest level first.
#include <deque>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Binding.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/park/WorldLabel.h"

namespace game {

class Enclosure;

class EnclosureLevelUpUI : public engine::Component {
public:
    static constexpr float TurnOffDelay = 0.5f;
    static constexpr int RewardCoins = 10;

    // Raised with the claim button's position and the whole reward; the
    // interface pays it as coins flying to the cash counter.
    static engine::Event<glm::vec3, int>& OnClaimReward();

    // Authored.
    engine::Ref<engine::Text> infoTMP;
    engine::Ref<engine::Text> levelTMP;
    engine::Ref<engine::Text> dinoNameTMP;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Button> claimRewardButton;
    engine::Ref<engine::Image> dinoImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<WorldLabel> wordLabel;
    std::string newDino;  // background picture of a new species
    std::string levelUp;  // background picture of a level-up
    engine::CallbackList workerHireTutorialEventAction;
    engine::CallbackList collectionCardAction;

    // State.
    int level = 0;
    int reward = 0;
    bool open = false;
    bool claimed = false;
    std::deque<engine::Ref<Enclosure>> waiting;
    engine::Ref<Enclosure> shown;  // the enclosure the open panel is about

    // Shows the panel for the enclosure now, or after the ones before it.
    void Show(Enclosure& enclosure);
    void Init(Enclosure& enclosure);
    void ClaimRewardButton();
    void TurnOff();

    EnclosureLevelUpUI() = default;
    EnclosureLevelUpUI(const EnclosureLevelUpUI& other);
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "EnclosureLevelUpUI"; }

private:
    engine::EventToken clickToken_ = 0;
};

}  // namespace game
