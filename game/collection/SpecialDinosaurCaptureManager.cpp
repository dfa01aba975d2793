#include "game/collection/SpecialDinosaurCaptureManager.h"

#include <algorithm>

#include "engine/base/StateReport.h"
#include "engine/serial/RecordCodec.h"
#include "game/collection/DinosaurStable.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/player/PlayerMove.h"

namespace game {

SpecialDinosaurCaptureManager* SpecialDinosaurCaptureManager::instance_ = nullptr;

SpecialDinosaurCaptureManager::~SpecialDinosaurCaptureManager() { OnDestroy(); }

void SpecialDinosaurCaptureManager::Awake() {
    if (!saveableEntity) saveableEntity = GetComponent<SaveableEntity>();
    instance_ = this;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
    engine::StateReport::Set("stable", [this] { return Report(); });
}

void SpecialDinosaurCaptureManager::OnDestroy() {
    Listen(false);
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("stable");
}

void SpecialDinosaurCaptureManager::OnEnable() { Listen(true); }
void SpecialDinosaurCaptureManager::OnDisable() { Listen(false); }

void SpecialDinosaurCaptureManager::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    if (on)
        Dinosaur::OnDinosaurCatch().Add(this, &SpecialDinosaurCaptureManager::CheckCatch);
    else
        Dinosaur::OnDinosaurCatch().Remove(this, &SpecialDinosaurCaptureManager::CheckCatch);
}

void SpecialDinosaurCaptureManager::CheckCatch(Dinosaur& dino) {
    if (!dino.isSpecialDino || !captureData) return;
    captureData->OnCatch(dino.specialDinoType);
    Capture();
}

void SpecialDinosaurCaptureManager::Capture() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

engine::nrbf::Value SpecialDinosaurCaptureManager::CaptureState() {
    if (!captureData) return engine::nrbf::ToArray(std::vector<SpecialDinosaurCaptureData>{});
    return engine::nrbf::ToArray(captureData->specialDinosaurDatas);
}

void SpecialDinosaurCaptureManager::RestoreState(const engine::nrbf::Value& state) {
    if (state.IsNull()) throw engine::nrbf::NrbfError("SpecialDinosaurCaptureData[]: expected an array, found null");
    std::vector<SpecialDinosaurCaptureData> stored = engine::nrbf::FromArray<SpecialDinosaurCaptureData>(state);
    if (!captureData) return;
    // Kinds authored since the save was written keep their records (not
    // caught), or they could never be caught at all.
    for (const auto& authored : captureData->specialDinosaurDatas) {
        const bool kept = std::any_of(stored.begin(), stored.end(),
                                      [&](const SpecialDinosaurCaptureData& d) { return d.type == authored.type; });
        if (!kept) {
            SpecialDinosaurCaptureData fresh;
            fresh.type = authored.type;
            stored.push_back(fresh);
        }
    }
    captureData->specialDinosaurDatas = std::move(stored);
}

nlohmann::json SpecialDinosaurCaptureManager::Report() const {
    nlohmann::json caught = nlohmann::json::array();
    if (captureData)
        for (SpecialDinosaurType t : captureData->Caught()) caught.push_back(std::string(SpecialDinosaurTypeName(t)));
    nlohmann::json stables = nlohmann::json::array();
    for (const DinosaurStable* s : DinosaurStable::All()) stables.push_back(s->Report());
    const PlayerMove* keeper = PlayerMove::Instance();
    return {{"caught", caught},
            {"mount", keeper ? nlohmann::json(std::string(SpecialDinosaurTypeName(keeper->CurrentRidingDinoType())))
                             : nlohmann::json(nullptr)},
            {"riding", keeper ? keeper->riding : false},
            {"stables", stables}};
}

}  // namespace game
