#include "game/world/WorldMapUIManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/BusSystem.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/world/LevelLockedUI.h"
#include "game/world/LevelUnlockedUI.h"
#include "game/world/RequirementsMetUI.h"
#include "game/world/RequirementsNotMetUI.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/TimerNotFinishedUI.h"
#include "game/world/WorldLevelBuilding.h"

namespace game {
namespace {
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
}  // namespace

WorldMapUIManager::WorldMapUIManager(const WorldMapUIManager& other)
    : engine::Component(other),
      levelLockedUI(other.levelLockedUI),
      levelUnlockedUI(other.levelUnlockedUI),
      coinsText(other.coinsText),
      dinoAmountText(other.dinoAmountText),
      leftButton(other.leftButton),
      rightButton(other.rightButton),
      playButton(other.playButton),
      rewardButton(other.rewardButton),
      worldMapEnvironment(other.worldMapEnvironment),
      worldMapAnimator(other.worldMapAnimator),
      levelManager(other.levelManager) {}

int WorldMapUIManager::LevelCount() const { return levelManager ? levelManager->GetLevelLength() : 0; }

void WorldMapUIManager::SetSelectedWorld(int32_t value) { selectedWorld = std::clamp(value, 1, LevelCount() + 1); }

const std::vector<engine::Ref<WorldLevelBuilding>>& WorldMapUIManager::GetWorldLevelBuildings() {
    if (!worldLevelBuildings.empty() || !worldMapEnvironment) return worldLevelBuildings;
    for (WorldLevelBuilding* b : worldMapEnvironment->GetComponentsInChildren<WorldLevelBuilding>(true))
        worldLevelBuildings.emplace_back(b);
    return worldLevelBuildings;
}

WorldLevelBuilding* WorldMapUIManager::Building(int index) {
    const auto& buildings = GetWorldLevelBuildings();
    if (index < 0 || index >= static_cast<int>(buildings.size())) return nullptr;
    return buildings[static_cast<size_t>(index)].Get();
}

void WorldMapUIManager::OnEnable() {
    if (worldMapEnvironment) worldMapEnvironment->SetActive(true);
    worldLevelBuildings.clear();
    GetWorldLevelBuildings();
    SetSelectedWorld(selectedWorld);  // the level list may have changed since
    coolingDown_ = false;
    UpdateArrows();
    UpdateUI();
}

void WorldMapUIManager::OnDisable() {
    if (worldMapEnvironment) worldMapEnvironment->SetActive(false);
}

void WorldMapUIManager::Offer(engine::Button* button, bool offered) {
    if (!button) return;
    button->interactable = offered;
    if (auto* image = button->GetComponent<engine::Image>()) image->color.a = offered ? 1.0f : FadedAlpha;
}

// The arrows fade only at the ends: cooling down after a press, they keep
// their look.
void WorldMapUIManager::UpdateArrows() {
    Offer(leftButton.Get(), selectedWorld != 1);
    Offer(rightButton.Get(), selectedWorld != LevelCount() + 1);
    if (coolingDown_) {
        if (leftButton) leftButton->interactable = false;
        if (rightButton) rightButton->interactable = false;
    }
}

void WorldMapUIManager::Browse(int32_t to, const char* stateFormat) {
    SetSelectedWorld(to);
    if (worldMapAnimator) {
        const std::string state = fmt::format(fmt::runtime(stateFormat), selectedWorld);
        if (worldMapAnimator->HasState(state, 0)) worldMapAnimator->Play(state, 0, 0.0f);
    }
    coolingDown_ = true;
    UpdateArrows();
    StartRoutine(CoolDown());
    UpdateUI();
}

void WorldMapUIManager::LeftButtonClick() { Browse(selectedWorld - 1, ToLevelBackState); }
void WorldMapUIManager::RightButtonClick() { Browse(selectedWorld + 1, ToLevelState); }

engine::Routine WorldMapUIManager::CoolDown() {
    co_await engine::Wait(ButtonCoolDown);
    coolingDown_ = false;
    UpdateArrows();
}

// Only a bought level can be played: the button follows the selected
// building whichever slot was shown before.
void WorldMapUIManager::UpdateUI() {
    engine::GameObject* amountHolder =
        dinoAmountText && dinoAmountText->transform().parent() ? &dinoAmountText->transform().parent()->gameObject() : nullptr;
    if (IsEndSlot()) {
        if (amountHolder) amountHolder->SetActive(false);
        Offer(playButton.Get(), false);
        if (levelLockedUI) levelLockedUI->gameObject().SetActive(false);
        if (levelUnlockedUI) levelUnlockedUI->gameObject().SetActive(false);
        return;
    }
    if (amountHolder) amountHolder->SetActive(true);
    WorldLevelBuilding* building = Building(selectedWorld - 1);
    const bool bought = building && building->IsPurchased();
    Offer(playButton.Get(), bought);
    if (bought) {
        if (levelLockedUI) levelLockedUI->gameObject().SetActive(false);
        if (levelUnlockedUI) {
            levelUnlockedUI->gameObject().SetActive(true);
            levelUnlockedUI->UpdateUI();
        }
    } else {
        if (levelUnlockedUI) levelUnlockedUI->gameObject().SetActive(false);
        if (levelLockedUI) {
            levelLockedUI->gameObject().SetActive(true);
            levelLockedUI->UpdateUI();
        }
    }
}

void WorldMapUIManager::PlayButtonClick() {
    if (IsEndSlot() || !playButton || !playButton->IsInteractable()) return;
    WorldLevelBuilding* building = Building(selectedWorld - 1);
    if (!building || !building->IsPurchased()) return;
    const int level = selectedWorld - 1;
    if (auto* bus = BusSystem::Bus()) bus->CallNewLevelLoad(level, true);
    gameObject().SetActive(false);
    if (Player* keeper = Player::Instance()) keeper->gameObject().SetActive(true);
}

nlohmann::json WorldMapUIManager::PanelTexts() {
    auto shown = [](const engine::Ref<engine::Text>& t) -> nlohmann::json {
        return t && t->gameObject().activeInHierarchy() ? nlohmann::json(t->text) : nlohmann::json(nullptr);
    };
    nlohmann::json j = nlohmann::json::object();
    if (levelLockedUI) {
        if (levelLockedUI->requirementsMetUI) j["price"] = shown(levelLockedUI->requirementsMetUI->amountText);
        if (levelLockedUI->requirementsNotMetUI) j["progress"] = shown(levelLockedUI->requirementsNotMetUI->dinoAmountTMP);
    }
    if (levelUnlockedUI) {
        j["collection"] = shown(levelUnlockedUI->dinoCageCount);
        if (levelUnlockedUI->timerNotFinishedUI) j["countdown"] = shown(levelUnlockedUI->timerNotFinishedUI->timerCountText);
        if (levelUnlockedUI->timerFinishedUI) {
            j["collect"] = shown(levelUnlockedUI->timerFinishedUI->rvButtonCash);
            j["collectPlain"] = shown(levelUnlockedUI->timerFinishedUI->notRVButtonCash);
        }
    }
    return j;
}

nlohmann::json WorldMapUIManager::Report() {
    nlohmann::json buildings = nlohmann::json::array();
    const auto& all = GetWorldLevelBuildings();
    for (size_t i = 0; i < all.size(); ++i) {
        WorldLevelBuilding* b = all[i].Get();
        if (!b) continue;
        const DinosaurCaptureDataSO* own = b->DinosaurCaptureDataSO();
        WorldLevelBuilding* previous = i > 0 ? all[i - 1].Get() : b;
        const DinosaurCaptureDataSO* before = previous ? previous->DinosaurCaptureDataSO() : nullptr;
        buildings.push_back({{"name", b->gameObject().name()},
                             {"requirementToCatch", b->RequirementToCatch()},
                             {"purchaseAmount", b->PurchaseAmount()},
                             {"isPurchased", b->IsPurchased()},
                             {"previousCaught", before ? before->CatchedDinosaurCount() : 0},
                             {"caught", own ? own->CatchedDinosaurCount() : 0},
                             {"species", own ? own->Count() : 0}});
    }
    auto text = [](const engine::Ref<engine::Text>& t) -> nlohmann::json {
        return t && t->gameObject().activeInHierarchy() ? nlohmann::json(t->text) : nlohmann::json(nullptr);
    };
    std::string panel = "none";
    if (Shown(levelUnlockedUI.Get())) panel = "unlocked";
    else if (levelLockedUI && Shown(levelLockedUI.Get()))
        panel = levelLockedUI->requirementsMetUI && Shown(levelLockedUI->requirementsMetUI.Get()) ? "requirementsMet"
                                                                                                : "requirementsNotMet";
    return {{"open", gameObject().activeInHierarchy()},
            {"selectedWorld", selectedWorld},
            {"levels", LevelCount()},
            {"panel", panel},
            {"play", playButton ? playButton->IsInteractable() : false},
            {"left", leftButton ? leftButton->IsInteractable() : false},
            {"right", rightButton ? rightButton->IsInteractable() : false},
            {"cash", text(coinsText)},
            {"texts", PanelTexts()},
            {"buildings", buildings}};
}

}  // namespace game
