/*
 * Keeps the species flags of the loaded level in step with the save system. Awake publishes the
 * manager as the instance and as the species gate, then restores the stored flags; once OnEnable
 * has run, a purchase event sets a flag and captures the whole array. The instance and the
 * reporter are shared between managers, so teardown clears those two only while they still point
 * to the manager going away.
 */
#include "game/park/EnclosureDataManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/scene/GameObject.h"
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
    // Both the restore below and the capture in CheckPurchase need this entity; without it flags
    // still change but are not captured.
    saveableEntity = gameObject().GetComponent<SaveableEntity>();
    instance = this;
    SpeciesGate::Register(this);
    engine::StateReport::Set("enclosureData", [this] { return Report(); });
    reporter = this;
    if (!purchaseData) engine::Log::Error("The enclosure data manager has no purchase data", this);
    auto* saves = SavingLoadingManager::Instance();
    if (!saves || !saveableEntity) return;
    try {
        saves->RestoreStateObject(*saveableEntity);
    } catch (const std::exception& e) {
        // The flags stay as authored; the stored record is left in the memory
        // map untouched, so nothing saved is lost by this failure.
        engine::Log::Error(std::string("Restoring the enclosure data failed: ") + e.what(), this);
    }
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
    // Decoding goes into a local list first, so a record that makes FromArray throw leaves the
    // flags untouched.
    std::vector<EnclosurePurchaseData> stored;
    if (!state.IsNull()) stored = engine::nrbf::FromArray<EnclosurePurchaseData>(state);
    if (purchaseData) purchaseData->Restore(std::move(stored));
}

}  // namespace game
