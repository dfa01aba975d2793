#include "game/park/EnclosureDataManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/EnclosurePurchase.h"

namespace game {
namespace {
engine::Ref<EnclosureDataManager> instance;
const EnclosureDataManager* reporter = nullptr;  // whose "enclosureData" section the dump shows

// The dump's callback holds a raw pointer to its manager, so it has to go before that manager
// does. If a newer manager's Awake has already replaced the section, reporter differs and the
// older one leaves it alone.
void StopReporting(const EnclosureDataManager* manager) {
    if (reporter != manager) return;
    reporter = nullptr;
    engine::StateReport::Remove("enclosureData");
}
}  // namespace

// A world torn down without lifecycle calls must leave neither the purchase
// handler nor the dump behind.
EnclosureDataManager::~EnclosureDataManager() {
    OnDisable();
    StopReporting(this);
}

EnclosureDataManager* EnclosureDataManager::Instance() { return instance.Get(); }

void EnclosureDataManager::Awake() {
    saveableEntity = gameObject().GetComponent<SaveableEntity>();
    instance = this;
    SpeciesGate::Register(this);
    engine::StateReport::Set("enclosureData", [this] { return Report(); });
    reporter = this;
    if (!purchaseData) engine::Log::Error("The enclosure data manager has no purchase data", this);
    // A record that does not fit is logged and kept by the entity; the flags
    // stay as authored until Start sets those of the bought enclosures.
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
}

// Every bought enclosure's species may be charmed, whatever the flags say: a
// record lost or damaged (or written by a build that missed a flag) would
// otherwise keep a species the player owns a pen for untameable for good.
// The spots have restored themselves by the first frame.
void EnclosureDataManager::Start() {
    if (!purchaseData) return;
    bool changed = false;
    for (EnclosurePurchase* spot : world().FindObjectsOfType<EnclosurePurchase>(true)) {
        const Enclosure* pen = spot->EnclosureToUnlock();
        if (!spot->IsPurchased() || !pen || purchaseData->IsPurchased(pen->DinosaurType())) continue;
        if (!purchaseData->OnPurchase(pen->DinosaurType())) continue;  // a species this level does not list
        changed = true;
        engine::Log::Error(gameObject().Path() + ": the saved species flags do not have " +
                               std::string(DinosaurTypeName(pen->DinosaurType())) + " though " + pen->gameObject().name() +
                               " is bought; it may be charmed again",
                           this);
    }
    if (changed)
        if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
            saves->CaptureStateObject(*saveableEntity);
}

void EnclosureDataManager::OnEnable() {
    // Keeps the handler from being added twice. OnDisable tests the same flag because OnDestroy
    // and the destructor call it again.
    if (listening_) return;
    listening_ = true;
    EnclosurePurchase::OnPurchase.Add(this, &EnclosureDataManager::CheckEnclosurePurchase);
}

void EnclosureDataManager::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    EnclosurePurchase::OnPurchase.Remove(this, &EnclosureDataManager::CheckEnclosurePurchase);
}

// The flag goes up the moment the enclosure's price reaches 0, a second
// before the enclosure is revealed.
void EnclosureDataManager::CheckEnclosurePurchase(EnclosurePurchase* purchase) {
    if (purchase && purchase->EnclosureToUnlock()) CheckPurchase(purchase->EnclosureToUnlock()->DinosaurType());
}

void EnclosureDataManager::OnDestroy() {
    OnDisable();
    SpeciesGate::Unregister(this);
    StopReporting(this);
    if (instance.Get() == this) instance.Reset();
}

nlohmann::json EnclosureDataManager::Report() const {
    nlohmann::json list = nlohmann::json::array();
    if (purchaseData)
        for (const auto& data : purchaseData->enclosurePurchaseDatas)
            list.push_back({{"type", DinosaurTypeName(data.type)}, {"isPurchased", data.IsPurchased()}});
    return list;
}

bool EnclosureDataManager::IsPurchased(DinosaurType type) const { return purchaseData && purchaseData->IsPurchased(type); }

void EnclosureDataManager::CheckPurchase(DinosaurType type) {
    // Nothing is captured unless OnPurchase returns true.
    if (!purchaseData || !purchaseData->OnPurchase(type)) return;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

engine::nrbf::Value EnclosureDataManager::CaptureState() {
    if (!purchaseData) return engine::nrbf::ToArray(std::vector<EnclosurePurchaseData>{});
    return engine::nrbf::ToArray(purchaseData->enclosurePurchaseDatas);
}

void EnclosureDataManager::RestoreState(const engine::nrbf::Value& state) {
    // The game always writes an array (an empty one at the least): a null
    // record is as unusable as one of another shape.
    if (state.IsNull()) throw engine::nrbf::NrbfError("EnclosurePurchaseData[]: expected an array, found null");
    std::vector<EnclosurePurchaseData> stored = engine::nrbf::FromArray<EnclosurePurchaseData>(state);
    if (purchaseData) purchaseData->Restore(std::move(stored));
}

}  // namespace game
