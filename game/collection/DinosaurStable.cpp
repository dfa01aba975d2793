#include "game/collection/DinosaurStable.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/collection/DinosaurStableUI.h"
#include "game/collection/DinosaurStableUIItem.h"
#include "game/collection/SpecialDinosaurCaptureManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/player/PlayerMove.h"

namespace game {

namespace {
std::vector<DinosaurStable*>& Stables() {
    static std::vector<DinosaurStable*> all;
    return all;
}
}  // namespace

const std::vector<DinosaurStable*>& DinosaurStable::All() { return Stables(); }

DinosaurStable::~DinosaurStable() {
    Listen(false);
    std::erase(Stables(), this);
}

void DinosaurStable::Awake() { Stables().push_back(this); }

// The shake greets the stable shown again, not its creation inside a level
// still being set up (the shake draws on the shared random source).
void DinosaurStable::OnEnable() {
    Listen(true);
    if (firstFrameDone_ && transform().childCount() > 0)
        engine::Tweens::ShakeScale(*transform().GetChild(0), 1.0f, glm::vec3(1.0f), 10, 90.0f);
}

void DinosaurStable::OnDisable() { Listen(false); }

void DinosaurStable::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    if (on)
        Dinosaur::OnDinosaurCatch().Add(this, &DinosaurStable::CheckDinosaurCatch);
    else
        Dinosaur::OnDinosaurCatch().Remove(this, &DinosaurStable::CheckDinosaurCatch);
}

void DinosaurStable::TakeParts() {
    if (!playerMove) playerMove = PlayerMove::Instance();
    if (!stableUI) stableUI = GetComponentInChildren<DinosaurStableUI>(true);
}

void DinosaurStable::Start() {
    firstFrameDone_ = true;
    TakeParts();
    if (dataSO && !dataSO->specialDinosaurDatas.empty() && !dataSO->specialDinosaurDatas.front().IsCatched()) {
        dataSO->specialDinosaurDatas.front().CheckCatched();
        if (auto* manager = SpecialDinosaurCaptureManager::Instance(); manager && manager->captureData.Get() == dataSO.Get())
            manager->Capture();
    }
}

void DinosaurStable::CheckDinosaurCatch(Dinosaur& dino) {
    if (dino.isSpecialDino && dataSO) dataSO->OnCatch(dino.specialDinoType);
}

void DinosaurStable::ChangeRide(SpecialDinosaurType type) {
    TakeParts();
    if (playerMove) playerMove->ChangeRidingDino(type);
}

bool DinosaurStable::IsPanelOpen() const {
    return stableUI && stableUI->gameObject().activeInHierarchy() && stableUI->Showing();
}

void DinosaurStable::OpenUI() {
    TakeParts();
    if (stableUI) stableUI->OpenUI(PanelOpenDelay);
}

void DinosaurStable::CloseUI() {
    if (stableUI) stableUI->Hide();
}

nlohmann::json DinosaurStable::Report() const {
    nlohmann::json slots = nlohmann::json::array();
    if (stableUI)
        for (const auto& item : stableUI->uiItems)
            if (item) slots.push_back(item->Report());
    return {{"name", gameObject().name()}, {"panelOpen", IsPanelOpen()}, {"slots", slots}};
}

}  // namespace game
