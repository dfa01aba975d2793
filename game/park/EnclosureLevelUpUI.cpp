#include "game/park/EnclosureLevelUpUI.h"

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Constants.h"
#include "game/core/DinosaurType.h"
#include "game/core/ProgressJournal.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/park/Enclosure.h"

namespace game {

engine::Event<glm::vec3, int>& EnclosureLevelUpUI::OnClaimReward() {
    static engine::Event<glm::vec3, int> event;
    return event;
}

// Copies just the authored links and callbacks. Level, reward, flags, queue and click token keep
// their defaults, so a copy starts closed and does not hold a token for a listener it never added.
EnclosureLevelUpUI::EnclosureLevelUpUI(const EnclosureLevelUpUI& other)
    : engine::Component(other),
      infoTMP(other.infoTMP),
      levelTMP(other.levelTMP),
      dinoNameTMP(other.dinoNameTMP),
      buttonText(other.buttonText),
      claimRewardButton(other.claimRewardButton),
      dinoImage(other.dinoImage),
      backgroundImage(other.backgroundImage),
      wordLabel(other.wordLabel),
      newDino(other.newDino),
      levelUp(other.levelUp),
      workerHireTutorialEventAction(other.workerHireTutorialEventAction),
      collectionCardAction(other.collectionCardAction) {}

void EnclosureLevelUpUI::Awake() {
    if (!wordLabel) wordLabel = GetComponent<WorldLabel>();
    // The button may be authored without a binding to us; it still claims.
    if (claimRewardButton && claimRewardButton->onClick.bindings.empty())
        clickToken_ = claimRewardButton->AddListener([this] { ClaimRewardButton(); });
}

void EnclosureLevelUpUI::OnDestroy() {
    if (clickToken_ && claimRewardButton) claimRewardButton->RemoveListener(clickToken_);
}

void EnclosureLevelUpUI::Show(Enclosure& enclosure) {
    if (open) {
        waiting.emplace_back(&enclosure);
        return;
    }
    gameObject().SetActive(true);
    Init(enclosure);
    if (wordLabel) wordLabel->PopUp();
}

void EnclosureLevelUpUI::Init(Enclosure& enclosure) {
    open = true;
    claimed = false;
    shown = &enclosure;
    const int owed = enclosure.OwedBonusLevel();
    level = owed > 0 ? owed : enclosure.Level();
    reward = 0;
    if (levelTMP) levelTMP->text = std::to_string(level + 1);
    if (dinoNameTMP) dinoNameTMP->text = std::string(DinosaurTypeName(enclosure.DinosaurType()));
    const auto& bonus = enclosure.EnclosureLevelUpRewards();
    if (level > 0 && static_cast<size_t>(level - 1) < bonus.size()) reward = bonus[static_cast<size_t>(level - 1)];
    if (dinoImage && enclosure.DinosaurTemplate())
        if (auto* dino = enclosure.DinosaurTemplate()->GetComponent<Dinosaur>(); dino && dino->baseData)
            dinoImage->sprite = dino->baseData->sprite;
    if (buttonText) buttonText->text = level > 0 ? "Claim Reward" : "OK";
    if (backgroundImage) backgroundImage->sprite = level > 0 ? levelUp : newDino;
    if (claimRewardButton) claimRewardButton->interactable = true;
}

void EnclosureLevelUpUI::ClaimRewardButton() {
    // One press pays: the button is off until the next panel.
    if (!open || claimed) return;
    claimed = true;
    if (claimRewardButton) claimRewardButton->interactable = false;
    ProgressJournal::Hold hold;  // claimed and paid together
    if (Enclosure* enclosure = shown.Get(); enclosure && level > 0 && enclosure->OwedBonusLevel() == level) {
        // Marked claimed in the same instant as it is paid, so the two reach
        // the disk together; a second owed level comes next.
        enclosure->ClaimOwedBonus();
        const bool queued = std::any_of(waiting.begin(), waiting.end(),
                                        [enclosure](const engine::Ref<Enclosure>& e) { return e.Get() == enclosure; });
        if (enclosure->OwedBonusLevel() > 0 && !queued) waiting.emplace_back(enclosure);
    }
    if (level > 0 && reward > 0) {
        glm::vec3 at = claimRewardButton ? claimRewardButton->transform().position() : transform().position();
        OnClaimReward().Invoke(at, reward);
    }
    if (engine::Preferences::GetInt(Constants::WorkerHiringTutorialStarted, 0) == 1) workerHireTutorialEventAction.Invoke();
    if (engine::Preferences::GetInt(Constants::IsCardCollectionStarted, 0) == 1) collectionCardAction.Invoke();
    if (wordLabel) wordLabel->PopDown();
    Invoke(TurnOffDelay, [this] { TurnOff(); });
}

void EnclosureLevelUpUI::TurnOff() {
    open = false;
    // Entries whose enclosure is gone are dropped. The first live one refills the panel, and Init
    // sets open again, so the object stays active.
    while (!waiting.empty()) {
        engine::Ref<Enclosure> next = waiting.front();
        waiting.pop_front();
        if (next) {
            Init(*next);
            if (wordLabel) wordLabel->PopUp();
            return;
        }
    }
    gameObject().SetActive(false);
}

}  // namespace game
